#pragma once

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace quillora {

// How many rows of device pixels one fill may cover and still be drawn on the UI thread. Qt's
// raster engine hands a fill of more than about 95 spans to its thread pool: a plain copy makes one
// span per row, an antialiased edge a few. For fills as small as one frame of the turning logo,
// waking the pool costs more CPU than the fill itself (over twice as much for the turned logo), so
// such paints go in bands this high. The pixels are the same either way.
inline constexpr int paintBandRows = 16;

// Calls draw once per band of area (in logical pixels, for painter's device), top to bottom.
template <typename Draw> void forEachBand(const QPainter &painter, const QRect &area, Draw draw) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int rows = std::max(1, static_cast<int>(paintBandRows / ratio));
    for (int top = area.top(); top <= area.bottom(); top += rows)
        draw(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
}

} // namespace quillora
