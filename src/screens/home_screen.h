#pragma once

#include <memory>

namespace quillora {

class ScreenState;

// The application's only screen. It has no data of its own: it makes a fresh state object each
// time it is asked for one.
class HomeScreen {
public:
    std::unique_ptr<ScreenState> createState() const;
};

} // namespace quillora
