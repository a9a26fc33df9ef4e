#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace quillora::logo {

// The logo's box on the page, in logical pixels, square and the same in both faces.
inline constexpr int boxSize = 150;

// Where the logo is loaded from: the bundled asset "assets/Logo.png".
inline constexpr char defaultSource[] = ":/assets/Logo.png";

// Starts decoding the logo on a worker thread, and scaling it for ratio device pixels per logical
// pixel (the ratio it will most likely be painted at), so that the work overlaps the rest of
// start-up; the first use of the logo waits for it. Does nothing once the logo is decoded.
void preload(qreal ratio);
// Waits for a preload still under way; the application calls it before its QGuiApplication goes.
void finishPreload();

// Points the logo at another file or resource key and forgets what was decoded, so the next use
// loads from there; an empty key restores the bundled asset. Tests use it for broken and marked
// logos.
void setSource(const QString &key);

// The logo is read once per process, and decoded again only for a pixel ratio not met before (its
// bytes are kept, not its decoded pixels). When its source is missing or cannot be decoded, a
// plain mark of our own in the primary colour stands in for it, and the debug console gets one
// line saying why.
bool isPlaceholder();

// The logo's size in logical pixels: fitted inside the box keeping its aspect ratio, scaled down
// when larger, never enlarged.
QSizeF displaySize();

// The logo at displaySize(), drawn for ratio device pixels per logical pixel from the full
// source and carrying that ratio. Made once per ratio; later calls return the same pixmap.
QPixmap pixmap(qreal ratio);

} // namespace quillora::logo
