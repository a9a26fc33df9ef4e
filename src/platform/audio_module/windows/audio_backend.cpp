#include "platform/audio_module/audio_backend.h"

#include "platform/audio_module/windows/media_foundation.h"

namespace quillora {

bool audioBackendAvailable(QString *why) {
    std::wstring reason;
    if (mediaFoundationAvailable(&reason))
        return true;
    if (why)
        *why = QStringLiteral("Media Foundation (mfplat.dll) is not available: %1; on Windows N editions, installing "
                              "the Media Feature Pack adds it")
                   .arg(QString::fromStdWString(reason));
    return false;
}

} // namespace quillora
