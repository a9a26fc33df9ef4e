#pragma once

#include "platform/service_slot.h"

#include <QString>

namespace quillora {

// Finds the user's folders; only the audio player uses it, for its copy of the sound.
class PathService {
public:
    virtual ~PathService() = default;
    // Throws PlatformError when there is no usable temporary folder.
    virtual QString temporaryDirectory() const = 0;
};

using PathServiceSlot = ServiceSlot<PathService>;

class DesktopPathService final : public PathService {
public:
    QString temporaryDirectory() const override;
};

} // namespace quillora
