#include "platform/audio_module/windows/media_foundation.h"

#include "platform/windows/win32.h"

namespace quillora {
namespace {

struct Probe {
    bool available = false;
    std::wstring reason;
};

// The system's own text for a Win32 error, without its trailing line break, plus the code, which
// is what a support page or a search needs.
std::wstring describeError(DWORD error) {
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring message = length > 0 && text ? std::wstring(text, length) : std::wstring(L"unknown error");
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return message + L" (Win32 error " + std::to_wstring(error) + L")";
}

Probe probeMediaFoundation() {
    // Only the system folder is searched, so a stray mfplat.dll next to the program or in the
    // current folder is never loaded in its place. A failed load must not pop up a system dialog.
    DWORD previousMode = 0;
    const bool modeChanged = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode) != 0;
    HMODULE module = LoadLibraryExW(L"mfplat.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const DWORD loadError = module ? ERROR_SUCCESS : GetLastError();
    if (modeChanged)
        SetThreadErrorMode(previousMode, nullptr);
    if (!module)
        return {false, describeError(loadError)};

    // A library of that name without Media Foundation's entry point is not one Qt can use.
    const bool complete = GetProcAddress(module, "MFStartup") != nullptr;
    FreeLibrary(module);
    if (!complete)
        return {false, L"mfplat.dll has no MFStartup entry point"};
    return {true, {}};
}

} // namespace

bool mediaFoundationAvailable(std::wstring *reason) {
    static const Probe probe = probeMediaFoundation();
    if (!probe.available && reason)
        *reason = probe.reason;
    return probe.available;
}

} // namespace quillora
