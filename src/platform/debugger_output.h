#pragma once

#include <string>

namespace quillora {

// Hands one line to the platform debugger's output (OutputDebugString on Windows); a no-op where
// there is no such channel. Kept free of Qt so the Windows side compiles on its own.
void writeDebuggerLine(const std::wstring &line);

// When the process was started from a console, attach to it so that standard output and standard
// error reach it even though the executable is a GUI program. A no-op elsewhere.
void attachParentConsole();

} // namespace quillora
