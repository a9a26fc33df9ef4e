#include "toolkit/message_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillora {
namespace {

// Screen readers speak alerts as they come; the generic widget role would stay silent.
QAccessibleInterface *messageBarAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String(MessageBar::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

MessageBar::MessageBar(QWidget *parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&messageBarAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The bar paints every pixel of itself: what lies under it is never drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFont(theme::font(textStyle));
}

void MessageBar::setText(const QString &text) {
    message = text;
    setAccessibleName(text);
    setAccessibleDescription(text);
    update();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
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
