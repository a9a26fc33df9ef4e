// The audio module's entry points: the launcher loads this library by its path once the first frame
// is out, checks that it comes from the same build, and takes its MediaModule.

#include "platform/audio_module/audio_backend.h"
#include "platform/audio_module/qt_native_player.h"

#include <QtGlobal>

namespace quillora {
namespace {

class QtMediaModule final : public MediaModule {
public:
    QString unavailableReason() override {
        // The backend's own check keeps its answer for the process.
        QString why;
        return audioBackendAvailable(&why) ? QString() : why;
    }

    std::unique_ptr<NativePlayer> createPlayer(QObject &owner, MediaEvents &events) override {
        return std::make_unique<QtNativePlayer>(owner, events);
    }
};

} // namespace
} // namespace quillora

extern "C" Q_DECL_EXPORT const char *quillora_audio_module_build() { return QUILLORA_AUDIO_MODULE_BUILD; }

extern "C" Q_DECL_EXPORT quillora::MediaModule *quillora_audio_module() {
    static quillora::QtMediaModule module;
    return &module;
}
