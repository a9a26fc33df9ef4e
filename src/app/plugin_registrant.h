#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace quillora {

// One plug-in that installs the desktop implementation of a platform service.
struct PluginRegistration {
    QString implementationName;
    std::function<void()> install;
};

// Installs each plug-in in turn. Each is guarded on its own: a failure writes one console line
// and the next one is still installed. Never throws.
void registerEach(const std::vector<PluginRegistration> &plugins);

// The desktop plug-ins in their order: the path service, the URL opener, then the single instance.
std::vector<PluginRegistration> desktopPlugins();
// The desktop's settings that the screens follow, registered after the plug-ins: the motion
// setting, then the contrast and text-size settings. Their desktop implementations read nothing as
// they are installed (that is before main): each reads the first time it is asked, which is on a
// worker thread that runApp starts beside the first frame's other preloads (FirstFramePreloads).
std::vector<PluginRegistration> desktopSettingPlugins();

namespace PluginRegistrant {
// Runs once at process start, before main.
void registerPlugins();
} // namespace PluginRegistrant

} // namespace quillora
