#include "screens/home_screen.h"

#include "screens/home_screen_state.h"

namespace quillora {

std::unique_ptr<ScreenState> HomeScreen::createState() const { return std::make_unique<detail::HomeScreenState>(); }

} // namespace quillora
