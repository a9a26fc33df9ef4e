#pragma once

#include <QString>

namespace quillora {

// Whether this machine has what the media backend needs to play sound. Asked before a native
// player is made, because on a machine without it making one can fail inside the backend. When
// the answer is false, why (when given) receives one line that says what is missing.
bool audioBackendAvailable(QString *why = nullptr);

} // namespace quillora
