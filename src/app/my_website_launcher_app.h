#pragma once

#include "app/app_shell.h"

#include <memory>

namespace quillora {

// The root view: no state and no parameters. build() makes the application frame with the
// title, the light teal theme and the home screen.
class MyWebsiteLauncherApp {
public:
    static constexpr auto title = "My Website";

    std::unique_ptr<AppShell> build() const;
};

} // namespace quillora
