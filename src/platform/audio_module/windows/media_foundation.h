#pragma once

#include <string>

namespace quillora {

// Whether Media Foundation, which Qt's Windows media backends play sound through, can be loaded.
// Windows N editions and some Server installations ship without it. The answer is worked out once
// per process. When it is false, reason (when given) receives the system's explanation. Kept free
// of Qt so that it compiles, and can be checked, on its own.
bool mediaFoundationAvailable(std::wstring *reason = nullptr);

} // namespace quillora
