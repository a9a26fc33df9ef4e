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

// The home page's look: every colour, size and text style that its parts paint with.
namespace page {

namespace topBar {
inline constexpr int height = 56;
inline constexpr QRgb gradientTopLeft = teal::shade800;
inline constexpr QRgb gradientBottomRight = teal::shade400;
inline constexpr QRgb shadowColour = 0x42000000; // black at alpha 66
inline constexpr qreal shadowOffsetDown = 3.0;
inline constexpr qreal shadowBlurRadius = 5.0;
inline constexpr QRgb titleColour = white;
inline constexpr TextStyle title{20, 600, 1.1}; // semi-bold
} // namespace topBar

namespace body {
inline constexpr QRgb gradientTop = teal::shade50;
inline constexpr QRgb gradientBottom = teal::shade200;
} // namespace body

inline constexpr int logoBox = 150; // both faces, square
inline constexpr int readyGap = 20; // between the logo and the button

namespace button {
inline constexpr QRgb fill = primary;
inline constexpr QRgb labelColour = white;
inline constexpr QRgb shadowColour = withOpacity(primary, 0.6);
inline constexpr qreal cornerRadius = 30;
inline constexpr int paddingX = 36;
inline constexpr int paddingY = 16;
inline constexpr int minimumFillWidth = 64;
inline constexpr int minimumFillHeight = 36;
inline constexpr int restElevation = 8;
inline constexpr int raisedElevation = 10; // hovered or focused
inline constexpr int pressedElevation = 14;
// The white highlight over the fill: hovered, and focused or pressed.
inline constexpr QRgb hoverHighlight = 0x14FFFFFF;
inline constexpr QRgb focusHighlight = 0x3DFFFFFF;
inline constexpr TextStyle label{20, 700, 1.2}; // bold
} // namespace button

namespace message {
inline constexpr int height = 48;
inline constexpr int sidePadding = 16;
inline constexpr QRgb background = 0xFF323232;
inline constexpr QRgb foreground = 0xDEFFFFFF; // white at 87 %
inline constexpr TextStyle text{14, 400, 0.25};
} // namespace message

} // namespace page

// The light theme made from the teal primary palette and a white page background. There is no
// dark variant: it is applied whatever the system's colour scheme says.
QPalette lightPalette();
void applyLightTheme(QApplication &app);

} // namespace quillora::theme
