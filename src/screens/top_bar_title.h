#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

namespace quillora::topbartitle {

// Starts drawing the top bar's title in its font for ratio device pixels per logical pixel (the
// ratio it will most likely be painted at) on a worker thread, so that shaping the text and
// loading its font overlap the rest of start-up. Needs the QGuiApplication.
void preload(qreal ratio);
// Waits for a preload still under way; the application calls it before its QGuiApplication goes.
void finishPreload();

// The title drawn in font and colour for ratio (drawTextLine, as high as the bar), made once per
// font, colour and ratio; a preload of the same is waited for and taken instead of drawing again.
QImage image(const QFont &font, QColor colour, qreal ratio);

} // namespace quillora::topbartitle
