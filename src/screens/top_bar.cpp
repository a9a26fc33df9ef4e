#include "screens/top_bar.h"

#include "screens/top_bar_title.h"
#include "toolkit/accessible_role.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quillora {

TopBar::TopBar(QWidget *parent) : Prerendered<QWidget>(parent) {
    // The product's name, read first, as the page's heading.
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::Heading), true);
    Q_UNUSED(role);
    setAccessibleName(QString::fromLatin1(title));
    setFont(titleFont());
}

QFont TopBar::titleFont() { return theme::font(titleStyle); }

void TopBar::prerender(qreal ratio) {
    look =
        QPixmap(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(TopBar::barHeight * ratio)));
    look.setDevicePixelRatio(ratio);
    QPainter painter(&look);
    const theme::Look &page = theme::look();
    QColor ink = QColor::fromRgba(titleColour);
    if (page.contrast) {
        // The window's own colours, and a line in its text colour where the body begins, since
        // the bar and the body are then of one colour.
        painter.fillRect(QRectF(0, 0, width(), TopBar::barHeight), page.system(QPalette::Window));
        ink = page.system(QPalette::WindowText);
        painter.fillRect(QRectF(0, TopBar::barHeight - contrastRuleWidth, width(), contrastRuleWidth), ink);
    } else {
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), TopBar::barHeight));
        gradient.setColorAt(0.0, QColor::fromRgba(gradientStart));
        gradient.setColorAt(1.0, QColor::fromRgba(gradientEnd));
        gradient.setSpread(QGradient::PadSpread);
        painter.fillRect(QRectF(0, 0, width(), TopBar::barHeight), gradient);
    }
    // The title comes drawn, most often by a worker during start-up. It goes on whole device
    // pixels, so that it is copied as it was drawn rather than resampled.
    const QImage text = topbartitle::image(font(), ink, ratio);
    const qreal x = std::round((width() * ratio - text.width()) / 2) / ratio;
    painter.drawImage(QPointF(x, 0), text);
}

void TopBar::paintEvent(QPaintEvent *) {
    checkPrerendered();
    QPainter(this).drawPixmap(0, 0, look);
}

TopBarShadow::TopBarShadow(QWidget *parent) : Prerendered<QWidget>(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

int TopBarShadow::depth() { return static_cast<int>(offsetDown) + shadow::reach(sigma); }

void TopBarShadow::prerender(qreal ratio) {
    // A contrast theme has no shadows.
    if (theme::look().contrast) {
        look = QImage();
        return;
    }
    // The bar lies just above this strip, across the same width.
    const QRectF bar(0, -TopBar::barHeight, width(), TopBar::barHeight);
    look = shadow::paintRect(bar, QColor::fromRgba(colour), QPointF(0, offsetDown), sigma, rect(), ratio);
}

void TopBarShadow::paintEvent(QPaintEvent *) {
    checkPrerendered();
    if (!look.isNull())
        QPainter(this).drawImage(0, 0, look);
}

} // namespace quillora
