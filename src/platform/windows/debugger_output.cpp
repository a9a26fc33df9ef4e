#include "platform/debugger_output.h"

#include "platform/windows/win32.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quillora::platform {
namespace {

// A stream already redirected to a file or a pipe by whoever started us stays where it was sent.
// Anything else (no handle, or a console handle from before we were attached) is sent to the
// console instead.
bool redirected(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void reopenOnConsole(std::FILE *stream) {
    std::FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) == 0)
        std::setvbuf(stream, nullptr, _IONBF, 0);
}

// Our lines are UTF-8, so the console shows them in that code page while we run. The console is
// the parent's, so its own code page is put back when we exit.
UINT parentCodePage = 0;

void restoreCodePage() {
    if (parentCodePage != 0)
        SetConsoleOutputCP(parentCodePage);
}

} // namespace

void writeDebuggerLine(const std::wstring &line) {
    std::wstring text = line;
    text += L'\n';
    OutputDebugStringW(text.c_str());
}

void attachParentConsole() {
    // Attaching twice would reopen the streams a second time.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    const bool outputRedirected = redirected(STD_OUTPUT_HANDLE);
    const bool errorRedirected = redirected(STD_ERROR_HANDLE);
    if (outputRedirected && errorRedirected)
        return;
    // Started from Explorer or a shortcut there is no parent console, and nothing to do.
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!outputRedirected)
        reopenOnConsole(stdout);
    if (!errorRedirected)
        reopenOnConsole(stderr);
    parentCodePage = GetConsoleOutputCP();
    if (parentCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreCodePage);
    else
        parentCodePage = 0;
}

} // namespace quillora::platform
