#include "platform/debugger_output.h"

#include "platform/windows/console_attach.h"
#include "platform/windows/win32.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quillora {
namespace {

// The console is the parent's, so its own code page is put back when we exit.
UINT parentCodePage = 0;

void restoreCodePage() {
    if (parentCodePage != 0)
        SetConsoleOutputCP(parentCodePage);
}

class Win32Console final : public ConsoleSystem {
public:
    // A stream already redirected to a file or a pipe by whoever started us stays where it was
    // sent. Anything else (no handle, or a console handle from before we were attached) is sent to
    // the console instead.
    bool redirected(StdStream stream) override {
        const HANDLE handle = GetStdHandle(stream == StdStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return false;
        const DWORD type = GetFileType(handle);
        return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
    }

    bool attachToParent() override { return AttachConsole(ATTACH_PARENT_PROCESS); }

    void reopenOnConsole(StdStream stream) override {
        std::FILE *file = stream == StdStream::Output ? stdout : stderr;
        std::FILE *reopened = nullptr;
        if (freopen_s(&reopened, "CONOUT$", "w", file) == 0)
            std::setvbuf(file, nullptr, _IONBF, 0);
    }

    void useUtf8WhileRunning() override {
        parentCodePage = GetConsoleOutputCP();
        if (parentCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            std::atexit(restoreCodePage);
        else
            parentCodePage = 0;
    }
};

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
    Win32Console system;
    attachParentConsole(system);
}

} // namespace quillora
