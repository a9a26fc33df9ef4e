#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace quillora {

// The window's content area as designed, and the smallest it is made: at 640 × 400 the ready face
// (logo, gap, button) still sits whole between the top bar and a message shown at the bottom.
inline constexpr QSize designWindowSize{1280, 720};
inline constexpr QSize minimumWindowSize{640, 400};

// Where the window goes: the frame's rectangle is what QWidget::move places, the content's is
// what QWidget::resize sizes.
struct WindowPlacement {
    QRect frame;
    QRect content;
};

// The window's place on a screen whose area left for windows (without panels and docks) is
// `available`, for a frame with these margins round the content. The content has the design size
// when that fits with its frame, else the largest size that does, but never less than the minimum.
// The frame's top-left corner goes where that of a rectangle of the content's size centred in the
// available area would be, so a frame moves the content right and down by its margins; a frame
// that would then cross the area's right or bottom edge moves back inside, and one larger than
// the area keeps its top-left corner (and so the title bar) inside it. A pure function:
// showPlaced reads the window and the screen.
WindowPlacement placeWindow(const QRect &available, const QMargins &frameMargins);

// The screen a new window opens on: the one under the pointer, else the primary.
QScreen *screenForNewWindow();

// Sizes and places the window on screenForNewWindow() and shows it, with the minimum size as a
// hint to the window manager (not on Wayland, where Qt 6.4 would hold a tiled window at it). The frame's margins are
// those Qt knows before the window is shown (on X11, none until the window manager has framed it); when the real ones
// arrive and differ, the window is placed once more with them, so that the frame fits.
void showPlaced(QWidget *window);

} // namespace quillora
