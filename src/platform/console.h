#pragma once

#include <QString>

#include <functional>

namespace quillora::console {

using LineWriter = std::function<void(const QString &line)>;

// The plain print: one line to standard output (and, on Windows, also to the debugger).
void print(const QString &line);

// The debug print: one line through the current debug-print routine, looked up at each call.
void debugPrint(const QString &line);

// Replaces the process-wide debug-print routine; an empty writer restores the default, which
// writes to standard error (and, on Windows, also to the debugger).
void setDebugPrint(LineWriter writer);

// Replaces where the plain print goes; an empty writer restores standard output. Tests use it to
// capture start-up lines.
void setPrint(LineWriter writer);

} // namespace quillora::console
