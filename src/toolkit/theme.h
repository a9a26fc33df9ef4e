#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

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
QFont font(const TextStyle &style);
// The same in family, for a thread other than the UI thread, which may not ask the application
// for its font.
QFont font(const TextStyle &style, const QString &family);

// The light theme made from the teal primary palette and a white page background. There is no
// dark variant: it is applied whatever the system's colour scheme says.
QPalette lightPalette();
void applyLightTheme(QApplication &app);

} // namespace quillora::theme
