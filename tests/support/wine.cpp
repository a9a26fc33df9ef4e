#include "support/wine.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/windows/win32.h"
#endif

namespace quillora::testing {

bool runningUnderWine() {
#ifdef Q_OS_WIN
    // Wine's ntdll exports its version; Windows' does not.
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
#else
    return false;
#endif
}

} // namespace quillora::testing
