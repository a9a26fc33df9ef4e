#pragma once

#include "screens/home_screen_state.h"

namespace quillora {

// What the tests and the benchmarks may see of a home screen's state: what it shows, and the few
// steps a test takes in place of a trigger it does not want to wait for. Nothing else of the state
// is reachable from outside, so its fields can change without the tests changing with them.
class HomeScreenStateView {
public:
    // screenState must be the home screen's: a host's state() made by HomeScreen::createState().
    explicit HomeScreenStateView(ScreenState *screenState);

    bool showButton() const { return state->_showButton; }
    bool isSplashing() const { return state->_isSplashing; }
    // The logo's turn: its value and whether it runs. Gone once the state is destroyed.
    const AnimationController *rotation() const { return state->_animationController.get(); }
    // The screen's player; nullptr once the screen has left the view tree. The benchmarks use it.
    const AudioPlayer *audioPlayer() const { return state->_audioPlayer; }
    int buildCount() const { return state->builds; }

    // Ends the splash as its completion and its fallback do.
    void endSplash() const { state->_endSplash(); }
    // Turns the logo to value and shows the button without ending the splash, so that a test can
    // see the ready face over a logo left turned any way at all.
    void showButtonWithRotationAt(double value) const;

private:
    detail::HomeScreenState *state;
};

} // namespace quillora
