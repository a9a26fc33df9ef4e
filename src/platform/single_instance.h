#pragma once

#include "platform/activation_token.h"
#include "platform/service_slot.h"

#include <functional>
#include <memory>

namespace quillora {

// What the session's one running launcher holds: while it lives, later starts hand over to it.
// A claim of this base class holds nothing: the process runs on its own.
class InstanceClaim {
public:
    InstanceClaim() = default;
    virtual ~InstanceClaim() = default;
    InstanceClaim(const InstanceClaim &) = delete;
    InstanceClaim &operator=(const InstanceClaim &) = delete;
};

// Keeps the launcher to one process per user and desktop session.
class SingleInstance {
public:
    // Given the activation token that a later start came with (none when it came with none).
    using ComeToFront = std::function<void(const ActivationToken &token)>;

    virtual ~SingleInstance() = default;
    // Makes this process the session's one launcher and returns what holds that; from then on
    // comeToFront runs on this thread's event loop each time a later start hands over. When another
    // launcher of the session runs, hands over to it with token, the one this process was started
    // with (it comes to the front), and returns nothing: this process has nothing left to do. When
    // neither can be done (no private folder, a holder that never answers), returns a claim that
    // holds nothing, so that no start is ever lost.
    virtual std::unique_ptr<InstanceClaim> claim(const ActivationToken &token, ComeToFront comeToFront) = 0;
};

using SingleInstanceSlot = ServiceSlot<SingleInstance>;

// The desktop implementation: a lock file in the user's private folder (the path service's) and a
// local channel open to the user alone (a socket file beside the lock; on Windows a named pipe whose
// address is kept beside it), named after the desktop session. A headless start (Qt's offscreen or
// minimal platform) has no desktop session to share and always runs on its own.
std::unique_ptr<SingleInstance> makeDesktopSingleInstance();

} // namespace quillora
