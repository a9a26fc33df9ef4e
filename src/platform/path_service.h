#pragma once

#include "platform/service_slot.h"

#include <QString>

namespace quillora {

// Finds the user's folders: the audio player's copy of the sound and the single instance's meeting
// place are made there.
class PathService {
public:
    virtual ~PathService() = default;
    // Throws PlatformError when there is no usable temporary folder.
    virtual QString temporaryDirectory() const = 0;
};

using PathServiceSlot = ServiceSlot<PathService>;

// The user's own temporary folder, private to them. On Windows that is the profile's temporary
// folder. Elsewhere it is the program's name in $XDG_RUNTIME_DIR when that is a folder of the
// user's that nobody else may enter, else "<program>-<uid>" in the shared temporary folder (TMPDIR
// or /tmp), made atomically with mode 0700. A thing of that name that is not the user's own folder
// (another user's folder, a symbolic link, a file) is never used: a fresh folder of an
// unpredictable name stands in for it, removed when the process ends.
class DesktopPathService final : public PathService {
public:
    QString temporaryDirectory() const override;
};

} // namespace quillora
