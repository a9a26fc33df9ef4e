#pragma once

#include "app/app_shell.h"
#include "identity.h"

#include <memory>

namespace quillora {

// The root view: no state and no parameters. build() makes the application frame with the title
// and the home screen. The light teal theme is the whole application's: runApp applies it to the
// application object before the frame is built, so every widget of the frame starts in it.
class MyWebsiteLauncherApp {
public:
    static constexpr auto title = identity::displayName;

    std::unique_ptr<AppShell> build() const;
};

} // namespace quillora
