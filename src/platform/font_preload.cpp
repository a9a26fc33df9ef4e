#include "platform/font_preload.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillora {

std::unique_ptr<BackgroundJob> preloadFontDatabase() {
    // QFontDatabase is thread-safe: the UI thread's first font lookup waits for this one if it
    // comes first.
    return std::make_unique<BackgroundJob>([] { static_cast<void>(QFontDatabase::families()); });
}

} // namespace quillora
