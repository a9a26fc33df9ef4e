#include "toolkit/message_bar.h"

#include "platform/screen_reader_announcer.h"
#include "toolkit/accessible_role.h"

#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace quillora {

MessageBar::MessageBar(QWidget *parent) : QWidget(parent) {
    // A notification: readers speak it as it shows (AT-SPI's showing event), and find it in their
    // review while it does. The alert role would be neither: Orca speaks a newly shown object only
    // for a notification or a tool tip, and Qt 6.4 gives its alert event to no reader.
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::Notification), true);
    Q_UNUSED(role);
    // The bar paints every pixel of itself: what lies under it is never drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFont(theme::font(textStyle));
}

void MessageBar::setText(const QString &text) {
    message = text;
    // The text is the name and nothing else: a description would have it read twice.
    setAccessibleName(text);
    update();
}

void MessageBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Where the bar itself is not heard as it shows (Windows), the desktop's announcer says it.
    // Not again when the window comes back from being minimised.
    if (!event->spontaneous())
        announceToScreenReader(window()->windowHandle(), message);
}

int MessageBar::barHeightForText() {
    const QFontMetricsF metrics(theme::font(textStyle));
    return std::max(barHeight, static_cast<int>(std::ceil(metrics.height())) + 2 * verticalPadding);
}

void MessageBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (const theme::Look &page = theme::look(); page.contrast) {
        // The page is of the window's colour too: a line in its text colour sets the bar apart.
        painter.fillRect(rect(), page.system(QPalette::Window));
        painter.fillRect(QRect(0, 0, width(), contrastRuleWidth), page.system(QPalette::WindowText));
        painter.setPen(page.system(QPalette::WindowText));
    } else {
        painter.fillRect(rect(), QColor::fromRgba(background));
        painter.setPen(QColor::fromRgba(foreground));
    }
    painter.setFont(font());
    const QRect textArea = rect().adjusted(sidePadding, 0, -sidePadding, 0);
    const QString line = fontMetrics().elidedText(message, Qt::ElideRight, textArea.width());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
}

} // namespace quillora
