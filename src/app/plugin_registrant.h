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

// The desktop plug-ins in their order: the path service, then the URL opener.
std::vector<PluginRegistration> desktopPlugins();
// The desktop's settings that the screens follow, registered after the plug-ins: the motion
// setting. Its desktop implementation reads nothing as it is installed (that is before main):
// it reads the setting the first time it is asked, which is on a worker thread that runApp starts
// beside the first frame's other preloads (FirstFramePreloads).
std::vector<PluginRegistration> desktopSettingPlugins();

namespace PluginRegistrant {
// Runs once at process start, before main.
void registerPlugins();
} // namespace PluginRegistrant

} // namespace quillora
