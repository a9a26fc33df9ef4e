#include "platform/debugger_output.h"

namespace quillora::platform {

// Linux has no debugger output channel beyond standard error, which the console already writes.
void writeDebuggerLine(const std::wstring &) {}

void attachParentConsole() {}

} // namespace quillora::platform
