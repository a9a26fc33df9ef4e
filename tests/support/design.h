#pragma once

// The product's design values (colours, sizes, fonts, texts, durations), written out here as the
// design gives them, so that the tests compare what the application does with the design and never
// with the code's own constants. Nothing here may be taken from src/: a value that changes in src/ and
// not here must fail a test.

#include <QAccessible>
#include <QRgb>
#include <QSize>

#include <chrono>

namespace quillora::design {

// The application shell and its theme.
inline constexpr auto appTitle = "My Website";
inline constexpr QSize windowSize{1280, 720}; // the content, without the desktop's frame
inline constexpr QRgb teal50 = 0xFFE0F2F1;
inline constexpr QRgb teal200 = 0xFF80CBC4;
inline constexpr QRgb teal400 = 0xFF26A69A;
inline constexpr QRgb teal500 = 0xFF009688; // the primary shade
inline constexpr QRgb teal800 = 0xFF00695C;
inline constexpr QRgb pageBackground = 0xFFFFFFFF;
inline constexpr auto locale = "en_US";

// The splash.
inline constexpr std::chrono::milliseconds turnPeriod{4000};      // one full turn of the logo
inline constexpr std::chrono::milliseconds splashFallback{10000}; // after playback started
// The sound has this long from the first frame to start playing; then the splash ends without it.
inline constexpr std::chrono::milliseconds soundStartLimit{10000};
// A close ends the process within this, whatever the sound is doing.
inline constexpr std::chrono::milliseconds closeToExit{2000};
inline constexpr auto splashSound = "corporate.mp3";

// The page. Sizes in logical pixels, colours ARGB.
namespace topBar {
inline constexpr int height = 56;
inline constexpr QRgb gradientTopLeft = teal800;
inline constexpr QRgb gradientBottomRight = teal400;
inline constexpr QRgb shadowColour = 0x42000000;
inline constexpr double shadowOffsetX = 0;
inline constexpr double shadowOffsetY = 3;
inline constexpr double shadowBlur = 5;
inline constexpr auto title = "Quillora";
inline constexpr QRgb titleColour = 0xFFFFFFFF;
inline constexpr int titleSize = 20;
inline constexpr int titleWeight = 600;
inline constexpr double titleLetterSpacing = 1.1;
} // namespace topBar

namespace body {
inline constexpr QRgb gradientTop = teal50;
inline constexpr QRgb gradientBottom = teal200;
} // namespace body

inline constexpr int logoBox = 150;
inline constexpr auto logoName = "Quillora logo"; // its name for screen readers

// What a screen reader is told the title and a shown message are. Windows readers hear both as
// text: Qt 6.4's UI Automation bridge has no control type for a heading or a notification and
// would give them Custom, which readers announce as "custom". Linux keeps the heading and the
// notification, which Orca speaks.
namespace readerRole {
#ifdef Q_OS_WIN
inline constexpr QAccessible::Role title = QAccessible::StaticText;
inline constexpr QAccessible::Role message = QAccessible::StaticText;
#else
inline constexpr QAccessible::Role title = QAccessible::Heading;
inline constexpr QAccessible::Role message = QAccessible::Notification;
#endif
} // namespace readerRole
inline constexpr int logoButtonGap = 20;

namespace button {
inline constexpr QRgb fill = teal500;
inline constexpr double cornerRadius = 30;
inline constexpr int paddingX = 36;
inline constexpr int paddingY = 16;
inline constexpr int restElevation = 8;
inline constexpr int raisedElevation = 10; // hovered or focused
inline constexpr int pressedElevation = 14;
inline constexpr QRgb shadowColour = 0x99009688;
// The design gives the elevation only; how far the shadow falls and how soft it is for an
// elevation is this implementation's reading of a Material elevation: down by half of it, blurred
// by a radius of it.
constexpr double shadowOffsetY(int elevation) { return elevation / 2.0; }
constexpr double shadowBlur(int elevation) { return elevation; }
inline constexpr auto label = "Click to Enter";
// What a screen reader says of the button beside its name, and when it appears.
inline constexpr auto description = "Opens www.quillora.com in your web browser";
inline constexpr auto readyAnnouncement = "Click to Enter is ready";
inline constexpr QRgb labelColour = 0xFFFFFFFF;
inline constexpr int labelSize = 20;
inline constexpr int labelWeight = 700;
inline constexpr double labelLetterSpacing = 1.2;
} // namespace button

// The website launch.
inline constexpr auto websiteUrl = "https://www.quillora.com"; // the implementer's choice
inline constexpr auto failureMessage = "Could not open the website";
inline constexpr std::chrono::milliseconds failureDisplayTime{4000};

// The message host's bar, as the toolkit's defaults give it (the failure message sets none of them):
// a dark full-width bar at the bottom of the page that slides up into view.
namespace message {
inline constexpr int height = 48;
inline constexpr int sidePadding = 16; // from the bar's left edge to its text
inline constexpr QRgb background = 0xFF323232;
inline constexpr QRgb foreground = 0xDEFFFFFF;         // white at 87 %
inline constexpr std::chrono::milliseconds slide{250}; // in, and again out
inline constexpr std::chrono::milliseconds defaultDisplayTime{4000};
} // namespace message

// The Gaussian sigma of a shadow's blur radius, as Material converts it.
constexpr double blurSigma(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0; }

} // namespace quillora::design
