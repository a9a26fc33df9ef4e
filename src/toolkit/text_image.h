#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace quillora {

// A line of text in colour on a transparent image height logical pixels high, centred in it both
// ways with room to spare at either end, made for ratio device pixels per logical pixel and
// carrying that ratio. Safe on any thread: text that must be ready for a first frame can be drawn
// on a worker and merely copied into place there.
QImage drawTextLine(const QString &text, const QFont &font, QColor colour, int height, qreal ratio);

} // namespace quillora
