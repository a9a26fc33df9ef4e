#include "platform/process_exit.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quillora {

void exitAtOnce(int code) {
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    // ExitProcess would still detach every library, under the loader lock that a thread stuck in
    // loading an audio driver may hold: only TerminateProcess is sure to end.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
#endif
    std::_Exit(code);
}

} // namespace quillora
