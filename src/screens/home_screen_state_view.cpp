#include "screens/home_screen_state_view.h"

#include "toolkit/animation_controller.h"

namespace quillora {

HomeScreenStateView::HomeScreenStateView(ScreenState *screenState)
    : state(qobject_cast<detail::HomeScreenState *>(screenState)) {
    Q_ASSERT_X(state, "HomeScreenStateView", "the state is not the home screen's");
}

void HomeScreenStateView::showButtonWithRotationAt(double value) const {
    state->_animationController->setValue(value);
    state->setState([home = state] { home->_showButton = true; });
}

} // namespace quillora
