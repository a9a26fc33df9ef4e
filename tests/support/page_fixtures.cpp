/*
 * Writes logo images to disk for tests and measures colours and positions in grabs. The TestLogos
 * methods share one temporary folder and return paths into it, which are good only while the
 * object lives. sample() and markerCentre() take logical coordinates and scale them by the grab's
 * device pixel ratio, so the same test works at different ratios.
 */
#include "support/page_fixtures.h"

#include "screens/logo_image.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quillora::testing {

QString TestLogos::marked() {
    QImage image(150, 150, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    // With markerOffset 55 the centre is (75, 20), so the dot spans rows 12 to 28.
    painter.drawEllipse(QPointF(75, 75 - markerOffset), 8, 8);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("marked.png"));
    image.save(path);
    return path;
}

QString TestLogos::checkered() {
    QImage image(600, 600, QImage::Format_RGB32);
    // Integer halves make the 2-pixel squares: x = 0 and 1 give 0, x = 2 and 3 give 1. An odd sum
    // is white, so (0, 0) is black and (2, 0) is white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ((x / 2 + y / 2) % 2) ? 0xFFFFFFFF : 0xFF000000);
    const QString path = dir.filePath(QStringLiteral("checkered.png"));
    image.save(path);
    return path;
}

QString TestLogos::corrupt() {
    const QString path = dir.filePath(QStringLiteral("corrupt.png"));
    QFile file(path);
    // A PNG signature followed by plain text: the first bytes look right, but there is nothing to
    // decode.
    if (file.open(QIODevice::WriteOnly))
        file.write("\x89PNG\r\n\x1a\nthis is not the rest of an image");
    return path;
}

QString TestLogos::missing() const { return dir.filePath(QStringLiteral("no-such-logo.png")); }

QColor sample(const QImage &grab, QPointF logical) {
    const qreal ratio = grab.devicePixelRatio();
    // Rounding down picks the device pixel that contains the point: 10.5 at ratio 1.5 is 15.75, so
    // pixel 15.
    const QPoint device(static_cast<int>(std::floor(logical.x() * ratio)),
                        static_cast<int>(std::floor(logical.y() * ratio)));
    return grab.pixelColor(device);
}

int channelDistance(QColor a, QColor b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

QColor mix(QColor from, QColor to, double t) {
    // Rounds to the nearest level: from 10 to 21 at t = 0.5 is 15.5, which gives 16. Alpha is not
    // mixed, and the result is opaque.
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

QPointF markerCentre(const QImage &grab, QRectF logical) {
    const qreal ratio = grab.devicePixelRatio();
    // Grows outwards to whole device pixels, then is clipped to the grab so that pixelColor()
    // stays in range.
    const QRect device = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() & grab.rect();
    double sumX = 0, sumY = 0, count = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            const QColor c = grab.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 100 && c.blue() < 100) {
                // Counts from the pixel's centre: a lone red pixel at x = 20 and ratio 2 gives
                // 10.25.
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
        }
    }
    if (count == 0)
        return QPointF(-1, -1);
    return QPointF(sumX / count / ratio, sumY / count / ratio);
}

} // namespace quillora::testing
