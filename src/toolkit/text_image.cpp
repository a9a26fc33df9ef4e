#include "toolkit/text_image.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quillora {

QImage drawTextLine(const QString &text, const QFont &font, QColor colour, int height, qreal ratio) {
    // Glyphs may reach past their advance (overhangs, letter spacing at the end): a margin of the
    // font's size at each end keeps every inked pixel on the image.
    const QFontMetricsF metrics(font);
    const qreal margin = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    const qreal width = std::ceil(metrics.horizontalAdvance(text) + 2 * margin);
    QImage image(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, text);
    return image;
}

} // namespace quillora
