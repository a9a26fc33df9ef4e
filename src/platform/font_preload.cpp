#include "platform/font_preload.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillora {

std::unique_ptr<BackgroundJob> preloadFontDatabase(BackgroundJob *configuration) {
    // QFontDatabase is thread-safe: the UI thread's first font lookup waits for this one if it
    // comes first. The configuration is waited for rather than read again alongside: fontconfig
    // would parse it twice and keep one.
    return std::make_unique<BackgroundJob>([configuration] {
        if (configuration)
            configuration->wait();
        static_cast<void>(QFontDatabase::families());
    });
}

} // namespace quillora
