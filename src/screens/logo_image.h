#pragma once

#include "identity.h"
#include "platform/service_slot.h"

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace quillora::logo {

// The logo's box on the page, in logical pixels, square and the same in both faces.
inline constexpr int boxSize = 150;

// Where the logo is loaded from: the bundled asset "assets/Logo.png", the whole drawing. It is
// bundled at the box's size too, for screens of 1, 2 and 3 device pixels per logical pixel
// ("assets/Logo-box.png", "assets/Logo-box@2x.png", "assets/Logo-box@3x.png"), and the page
// decodes the one its screen needs instead of the drawing.
inline constexpr char defaultSource[] = ":/assets/Logo.png";

// What screen readers call the logo, wherever the page shows it: the product's logo.
inline QString accessibleName() { return QString::fromLatin1(identity::productName) + QStringLiteral(" logo"); }

// Starts decoding the logo on a worker thread, and scaling it for ratio device pixels per logical
// pixel (the ratio it will most likely be painted at), so that the work overlaps the rest of
// start-up; the first use of the logo waits for it. Does nothing once the logo is decoded.
void preload(qreal ratio);
// Waits for a preload still under way; the application calls it before its QGuiApplication goes.
void finishPreload();

// Where the logo is read from: a file or resource key. The slot is empty in the launcher, which
// reads the bundled asset; tests put broken and marked logos there. Whatever was decoded is
// forgotten when the slot changes, so the next use loads from the new source (an empty key is the
// bundled asset, decoded anew).
class Source {
public:
    virtual ~Source() = default;
    virtual QString key() const = 0;
};

using SourceSlot = ServiceSlot<Source>;

// Each of the logo's files is read once per process, and decoded again only for a pixel ratio not
// met before (its bytes are kept, not its decoded pixels). When its source is missing or cannot
// be decoded, a plain mark of our own in the primary colour stands in for it, and the debug
// console gets one line saying why.
bool isPlaceholder();

// The logo's size in logical pixels: fitted inside the box keeping its aspect ratio, scaled down
// when larger, never enlarged.
QSizeF displaySize();

// The logo at displaySize(), drawn for ratio device pixels per logical pixel from the file that
// detail::fileFor() picks, and carrying that ratio. Made once per ratio; later calls return the
// same pixmap.
QPixmap pixmap(qreal ratio);

namespace detail {

// A file the logo is decoded from, and the pixel ratio at which its pixels fill the box one for
// one; 0 for a file of any size, fitted into the box like the source itself.
struct File {
    QString key;
    int ratio = 0;
};

// The file that pixmap(ratio) is drawn from, given the logo's source. The bundled logo comes from
// its box-sized file for the nearest whole ratio at or above ratio, up to 3: as it is at 1, 2 and
// 3, scaled down in between. Above 3, and for any other source, the source itself is scaled.
File fileFor(const QString &source, qreal ratio);

} // namespace detail

} // namespace quillora::logo
