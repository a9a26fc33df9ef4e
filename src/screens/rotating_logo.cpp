#include "screens/rotating_logo.h"

#include "screens/logo_image.h"
#include "toolkit/accessible_role.h"
#include "toolkit/animation_controller.h"
#include "toolkit/banded_paint.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace quillora {
namespace {

QTransform turnAbout(QPointF centre, double turns) {
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    // With y pointing down, a growing angle turns clockwise on screen.
    transform.rotate(360.0 * turns);
    return transform;
}

// How far from its centre, in logical pixels, the logo's visible pixels reach. However the logo
// turns, it paints nothing beyond that circle, and a round logo's circle is much smaller than the
// circle through its box's corners.
qreal visibleReach(const QPixmap &logo) {
    const QImage image = logo.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal centreX = image.width() / 2.0;
    const qreal centreY = image.height() / 2.0;
    qreal farthest = 0.0; // squared, in device pixels
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && qAlpha(line[first]) == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (qAlpha(line[last]) == 0)
            --last;
        // The farthest corner of the row's outermost visible pixels.
        const qreal dx = std::max(centreX - first, last + 1 - centreX);
        const qreal dy = std::max(std::abs(y - centreY), std::abs(y + 1 - centreY));
        farthest = std::max(farthest, dx * dx + dy * dy);
    }
    return std::sqrt(farthest) / logo.devicePixelRatio();
}

} // namespace

RotatingLogo::RotatingLogo(AnimationController *rotation, QWidget *parent)
    : Prerendered<QWidget>(parent), rotation(rotation) {
    static const bool role = (accessibility::setRole(staticMetaObject, QAccessible::Graphic), true);
    Q_UNUSED(role);
    setFixedSize(side, side);
    setAccessibleName(logo::accessibleName());
    if (rotation)
        connect(rotation, &AnimationController::valueChanged, this, &RotatingLogo::onTurned);
}

double RotatingLogo::turns() const { return rotation ? rotation->value() : 0.0; }

QRect RotatingLogo::turnedBounds(double turns) const {
    const QSizeF size = logo::displaySize();
    const QPointF centre = QRectF(rect()).center();
    const QRectF box(-size.width() / 2.0, -size.height() / 2.0, size.width(), size.height());
    QRectF bounds = turnAbout(centre, turns).mapRect(box);
    if (reach > 0.0)
        bounds &= QRectF(centre.x() - reach, centre.y() - reach, 2.0 * reach, 2.0 * reach);
    // One pixel more on each side for the antialiased edge.
    return bounds.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void RotatingLogo::prerender(qreal ratio) {
    logo = logo::pixmap(ratio);
    reach = visibleReach(logo);
    painted = turnedBounds(turns());
}

void RotatingLogo::onTurned() {
    // Where the logo was and where it is now; nothing else on the page changes.
    const QRect now = turnedBounds(turns());
    update(painted.united(now));
    painted = now;
}

void RotatingLogo::paintEvent(QPaintEvent *event) {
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
    const QTransform turned = turnAbout(QRectF(rect()).center(), angle);
    forEachBand(painter, event->rect(), [&](const QRect &band) {
        painter.resetTransform();
        painter.setClipRect(band);
        painter.setTransform(turned);
        painter.drawPixmap(QPointF(-size.width() / 2.0, -size.height() / 2.0), logo);
    });
}

} // namespace quillora
