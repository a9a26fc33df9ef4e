#pragma once

#include <string>

namespace quillora {

// Asks the Windows shell to open url with its "open" verb (the user's default browser for a web
// address). Blocks until the shell has handed it over, so call it off the UI thread. Initialises
// COM on the calling thread for the call. Returns whether the shell accepted the request; on
// failure, lastError (when given) receives the Win32 error code. Kept free of Qt.
bool shellOpen(const std::wstring &url, unsigned long *lastError = nullptr);

} // namespace quillora
