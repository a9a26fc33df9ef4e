#pragma once

#include <QColor>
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

// The light theme made from the teal primary palette and a white page background. There is no
// dark variant: it is applied whatever the system's colour scheme says.
QPalette lightPalette();
void applyLightTheme(QApplication &app);

} // namespace quillora::theme
