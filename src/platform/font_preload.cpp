#include "platform/font_preload.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillora::platform {

std::future<void> preloadFontDatabase() {
    // QFontDatabase is thread-safe: the UI thread's first font lookup waits for this one if it
    // comes first.
    return std::async(std::launch::async, [] { static_cast<void>(QFontDatabase::families()); });
}

} // namespace quillora::platform
