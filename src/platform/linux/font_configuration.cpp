#include "platform/font_preload.h"

#include <fontconfig/fontconfig.h>

namespace quillora {

std::unique_ptr<BackgroundJob> preloadFontConfiguration() {
    // Qt's font database starts with FcInit() too; once the default configuration is loaded, that
    // call only finds it.
    return std::make_unique<BackgroundJob>([] { FcInit(); });
}

} // namespace quillora
