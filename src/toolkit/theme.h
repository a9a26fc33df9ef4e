#pragma once

#include "platform/look_settings.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

class QApplication;

namespace quillora::theme {

// The standard teal palette, all shades opaque.
namespace teal {
inline constexpr QRgb shade50 = 0xFFE0F2F1;
inline constexpr QRgb shade100 = 0xFFB2DFDB;
inline constexpr QRgb shade200 = 0xFF80CBC4;
inline constexpr QRgb shade300 = 0xFF4DB6AC;
inline constexpr QRgb shade400 = 0xFF26A69A;
inline constexpr QRgb shade500 = 0xFF009688;
inline constexpr QRgb shade600 = 0xFF00897B;
inline constexpr QRgb shade700 = 0xFF00796B;
inline constexpr QRgb shade800 = 0xFF00695C;
inline constexpr QRgb shade900 = 0xFF004D40;
} // namespace teal

inline constexpr QRgb primary = teal::shade500;
inline constexpr QRgb pageBackground = 0xFFFFFFFF;
inline constexpr QRgb white = 0xFFFFFFFF;

// colour at the given opacity, rounded to the nearest alpha.
constexpr QRgb withOpacity(QRgb colour, double opacity) {
    return (colour & 0x00FFFFFFu) | (static_cast<QRgb>(opacity * 255.0 + 0.5) << 24);
}

// A font of the theme's family at a pixel size, weight and letter spacing (absolute, in pixels).
struct TextStyle {
    int pixelSize;
    int weight; // QFont::Weight
    qreal letterSpacing;
};
// style at the text size the desktop asks for.
QFont font(const TextStyle &style);
// The same in family, for a thread other than the UI thread, which may not ask the application
// for its font nor the look: at textScale.
QFont font(const TextStyle &style, const QString &family, double textScale = 1.0);

// What every widget of the page paints from: the design's colours, or a contrast theme's system
// colours (then no gradients and no shadows, and focus shown by a ring), and the text size.
struct Look {
    // The system's colours while a contrast theme is on; nothing for the design's own.
    std::optional<QPalette> contrast;
    double textScale = 1.0;

    // One of the contrast theme's colours; only while contrast holds a palette.
    QColor system(QPalette::ColorRole role) const { return contrast->color(QPalette::Active, role); }
};
const Look &look();
// The look for everything painted from now on. Set once at start, before the window is built.
void setLook(Look look);

// The WCAG contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(QColor a, QColor b);
// The colours a contrast theme gives, as the platform reports them: taken when their text stands
// out from their window by at least 7:1 (a contrast theme's own promise); else black on white,
// for a platform that reports no contrast theme's colours although the desktop has one on.
QPalette contrastPalette(const QPalette &platform);

// The light theme made from the teal primary palette and a white page background. There is no
// dark variant: it is applied whatever the system's colour scheme says.
QPalette lightPalette();
void applyLightTheme(QApplication &app);
// The theme as the desktop asks for it: the light theme, or with a contrast theme on the
// system's colours (contrastPalette of what the platform reports); and the look to match.
void applyTheme(QApplication &app, const DesktopLook &desktop);

} // namespace quillora::theme
