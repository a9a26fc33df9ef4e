#include "platform/windows/shell_open.h"

#include "platform/windows/win32.h"

#include <objbase.h>
#include <shellapi.h>

namespace quillora {
namespace {

// Shell extensions that handle the request may need COM, in a single-threaded apartment and
// without the old DDE path. Only a successful initialisation is undone.
class ComApartment {
public:
    ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

private:
    HRESULT result;
};

} // namespace

bool shellOpen(const std::wstring &url, unsigned long *lastError) {
    const ComApartment apartment;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The worker thread ends right after the call: the shell must finish before it returns. Its
    // own error dialogs stay away; the caller tells the user.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = url.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&info) != FALSE;
    if (!opened && lastError)
        *lastError = GetLastError();
    return opened;
}

} // namespace quillora
