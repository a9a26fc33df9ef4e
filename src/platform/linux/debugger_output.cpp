#include "platform/debugger_output.h"

namespace quillora {

// Linux has no debugger output channel beyond standard error, which the console already writes.
void writeDebuggerLine(const std::wstring &) {}

void attachParentConsole() {}

} // namespace quillora
