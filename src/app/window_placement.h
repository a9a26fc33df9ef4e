#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillora {

// The window's content area as designed; the desktop's frame comes round it.
inline constexpr QSize designWindowSize{1280, 720};

// Where the window goes: the frame's rectangle is what QWidget::move places, the content's is
// what QWidget::resize sizes.
struct WindowPlacement {
    QRect frame;
    QRect content;
};

// The window's place on a screen whose area left for windows (without panels and docks) is
// `available`, for a frame with these margins round the content. The content keeps the design
// size, even where the screen is smaller; the frame's top-left corner goes where that of a
// design-size rectangle centred in the available area would be, so a frame moves the content right
// and down by its margins. A pure function: showPlaced reads the window and the screen.
WindowPlacement placeWindow(const QRect &available, const QMargins &frameMargins);

// Sizes the window to the design, places it on the primary screen (the frame's margins as Qt
// knows them, which is none before the window was first shown) and shows it.
void showPlaced(QWidget *window);

} // namespace quillora
