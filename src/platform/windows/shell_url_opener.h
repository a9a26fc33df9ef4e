#pragma once

#include "platform/url_opener.h"

#include <functional>
#include <memory>
#include <string>

namespace quillora {

// How the opener asks the shell to open an address: shellOpen, or a stand-in in tests. Called
// on a worker thread; returns whether the shell accepted, and sets the Win32 error when not.
using ShellOpenFunction = std::function<bool(const std::wstring &url, unsigned long *lastError)>;

// The Windows URL opener over the given shell call.
std::unique_ptr<UrlOpener> makeShellUrlOpener(ShellOpenFunction shell);

} // namespace quillora
