#include "app/my_website_launcher_app.h"

namespace quillora {

std::unique_ptr<AppShell> MyWebsiteLauncherApp::build() const {
    return std::make_unique<AppShell>(AppShell::Settings{QString::fromLatin1(title), HomeScreen{}});
}

} // namespace quillora
