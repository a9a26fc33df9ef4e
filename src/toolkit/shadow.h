#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>

namespace quillora::shadow {

// The Gaussian sigma of a shadow given by its blur radius, the way Material shadows convert it.
constexpr qreal sigmaForBlurRadius(qreal blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0; }

// How far, in logical pixels, a blur of sigma reaches beyond the edge of its shape.
int reach(qreal sigma);

// The soft shadow of shape, moved by offset and blurred by sigma, as it falls inside area. Shape,
// offset, sigma and area are in logical pixels; the image is made at ratio device pixels per
// logical pixel, carries that ratio and covers area exactly, its top-left corner at area's.
// The blur is the usual three-box approximation of a Gaussian, so its cost does not grow with
// sigma.
QImage paint(const QPainterPath &shape, QColor colour, QPointF offset, qreal sigma, QRect area, qreal ratio);

// The same as paint() for a rectangle, in a fraction of the time. A rectangle's coverage is the
// product of its coverage along each axis, and so is its blur: one horizontal and one vertical
// profile, each blurred once, make every pixel, and the columns that the rectangle covers far
// from its ends share one colour per row.
QImage paintRect(const QRectF &rect, QColor colour, QPointF offset, qreal sigma, QRect area, qreal ratio);

} // namespace quillora::shadow
