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

namespace PluginRegistrant {
// Runs once at process start, before main.
void registerPlugins();
} // namespace PluginRegistrant

} // namespace quillora
