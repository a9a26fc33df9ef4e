#include "platform/font_preload.h"

namespace quillora {

// The system's fonts are registered with Windows, not read from configuration files: Qt's font
// database asks the system for them in one go.
std::unique_ptr<BackgroundJob> preloadFontConfiguration() { return nullptr; }

} // namespace quillora
