#include "screens/rotating_logo.h"

#include "platform/animation_controller.h"
#include "screens/logo_image.h"

#include <QPainter>
#include <QTransform>

namespace quillora {
namespace {

QTransform turnAbout(QPointF centre, double turns) {
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    // With y pointing down, a growing angle turns clockwise on screen.
    transform.rotate(360.0 * turns);
    return transform;
}

} // namespace

RotatingLogo::RotatingLogo(AnimationController *rotation, QWidget *parent)
    : Prerendered<QWidget>(parent), rotation(rotation) {
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Quillora logo"));
    if (rotation)
        connect(rotation, &AnimationController::valueChanged, this, &RotatingLogo::onTurned);
}

double RotatingLogo::turns() const { return rotation ? rotation->value() : 0.0; }

QRect RotatingLogo::turnedBounds(double turns) const {
    const QSizeF size = logo::displaySize();
    const QRectF box(-size.width() / 2.0, -size.height() / 2.0, size.width(), size.height());
    // One pixel more on each side for the antialiased edge.
    return turnAbout(QRectF(rect()).center(), turns).mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void RotatingLogo::prerender(qreal ratio) {
    logo = logo::pixmap(ratio);
    painted = turnedBounds(turns());
}

void RotatingLogo::onTurned() {
    // Where the logo was and where it is now; nothing else on the page changes.
    const QRect now = turnedBounds(turns());
    update(QRegion(painted) | QRegion(now));
    painted = now;
}

void RotatingLogo::paintEvent(QPaintEvent *) {
    checkPrerendered();
    QPainter painter(this);
    const QSizeF size = logo::displaySize();
    const double angle = turns();
    if (angle == 0.0) {
        // Upright: a plain copy of the pixmap, pixel for pixel.
        painter.drawPixmap(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), logo);
        return;
    }
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.setTransform(turnAbout(QRectF(rect()).center(), angle), true);
    painter.drawPixmap(QPointF(-size.width() / 2.0, -size.height() / 2.0), logo);
}

} // namespace quillora
