#include "app/my_website_launcher_app.h"
#include "app/plugin_registrant.h"
#include "app/startup.h"

namespace {
// Static initialisation: the desktop services are in place before main takes its first step. It
// lives beside startApplication so that every program that starts the application links it in.
[[maybe_unused]] const bool pluginsRegistered = (quillora::PluginRegistrant::registerPlugins(), true);
} // namespace

namespace quillora {

int startApplication(const char *programName) {
    detail::_setupLogging();
    return runApp(programName, MyWebsiteLauncherApp{});
}

} // namespace quillora
