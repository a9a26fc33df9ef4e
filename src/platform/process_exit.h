#pragma once

namespace quillora {

// Ends the process with code at once, after flushing the standard streams: no destructor of a
// static, no library finaliser and no exit handler runs. For a process that has a thread it must
// not wait for: those would run under that thread, or wait for it.
[[noreturn]] void exitAtOnce(int code);

} // namespace quillora
