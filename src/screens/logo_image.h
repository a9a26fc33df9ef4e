#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace quillora::logo {

// The logo's box on the page, in logical pixels, the same in both faces.
inline constexpr int boxSize = 150;

// Where the logo is loaded from: the bundled asset "assets/Logo.png".
inline constexpr char defaultSource[] = ":/assets/Logo.png";

// Points the logo at another file or resource key and forgets what was decoded, so the next use
// loads from there; an empty key restores the bundled asset. Tests use it for broken and marked
// logos.
void setSource(const QString &key);
QString source();

// The logo is decoded once per process. When its source is missing or cannot be decoded, a plain
// mark of our own in the primary colour stands in for it, and the debug console gets one line
// saying why.
bool isPlaceholder();

// The logo's size in logical pixels: fitted inside the box keeping its aspect ratio, scaled down
// when larger, never enlarged.
QSizeF displaySize();

// The logo at displaySize(), drawn for ratio device pixels per logical pixel from the full
// source and carrying that ratio. Made once per ratio; later calls return the same pixmap.
QPixmap pixmap(qreal ratio);

} // namespace quillora::logo
