#include "app/plugin_registrant.h"

#include "platform/console.h"
#include "platform/look_settings.h"
#include "platform/motion_setting.h"
#include "platform/path_service.h"
#include "platform/single_instance.h"
#include "platform/uncaught_errors.h"
#include "platform/url_opener.h"

namespace quillora {

void registerEach(const std::vector<PluginRegistration> &plugins) {
    for (const PluginRegistration &plugin : plugins) {
        try {
            plugin.install();
        } catch (...) {
            try {
                console::print(QStringLiteral("`%1` threw an error: %2. The application may not function as expected "
                                              "until this plug-in is removed from the project's package manifest.")
                                   .arg(plugin.implementationName, describeError(std::current_exception())));
            } catch (...) {
                // Start-up goes on whatever happens while reporting.
            }
        }
    }
}

std::vector<PluginRegistration> desktopPlugins() {
    return {
        {QStringLiteral("DesktopPathService"),
         [] { PathServiceSlot::install(std::make_unique<DesktopPathService>()); }},
        {QStringLiteral("DesktopUrlOpener"), [] { UrlOpenerSlot::install(makeDesktopUrlOpener()); }},
        {QStringLiteral("DesktopSingleInstance"), [] { SingleInstanceSlot::install(makeDesktopSingleInstance()); }},
    };
}

std::vector<PluginRegistration> desktopSettingPlugins() {
    return {
        {QStringLiteral("DesktopMotionSetting"), [] { MotionSettingSlot::install(makeDesktopMotionSetting()); }},
        {QStringLiteral("DesktopLookSettings"), [] { LookSettingsSlot::install(makeDesktopLookSettings()); }},
    };
}

void PluginRegistrant::registerPlugins() {
    registerEach(desktopPlugins());
    registerEach(desktopSettingPlugins());
}

} // namespace quillora
