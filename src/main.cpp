#include "app/my_website_launcher_app.h"
#include "app/plugin_registrant.h"
#include "app/startup.h"

namespace {
// Static initialisation: the desktop services are in place before main takes its first step.
[[maybe_unused]] const bool pluginsRegistered = (quillora::PluginRegistrant::registerPlugins(), true);
} // namespace

int main(int, char **argv) {
    quillora::detail::_setupLogging();
    return quillora::runApp(argv[0], quillora::MyWebsiteLauncherApp{});
}
