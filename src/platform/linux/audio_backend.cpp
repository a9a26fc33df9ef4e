#include "platform/audio_backend.h"

namespace quillora::platform {

// GStreamer is loaded by Qt on demand, and a missing decoder or sink surfaces as a playback error
// that the player reports; there is nothing to check up front.
bool audioBackendAvailable(QString *) { return true; }

} // namespace quillora::platform
