#include "platform/windows/uia_notification.h"

#include "identity.h"

#include <oleauto.h>
#include <unknwn.h>

namespace quillora::detail {
namespace {

// From UIAutomationCore.h; mingw-w64's copy may not declare them.
enum NotificationKind { NotificationKind_Other = 4 };
enum NotificationProcessing { NotificationProcessing_All = 2 };

// The provider types are COM interfaces; only their IUnknown part is used here.
using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IUnknown **);
using RaiseNotificationEvent = HRESULT(WINAPI *)(IUnknown *, int, int, BSTR, BSTR);

// By way of void (*)(), the type that stands for any function, so that the compiler lets a
// looked-up address become a function of the right type.
template <typename Function> Function resolve(HMODULE library, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

struct UiaFunctions {
    HostProviderFromHwnd hostProvider = nullptr;
    RaiseNotificationEvent raiseNotification = nullptr;
};

const UiaFunctions &uiaFunctions() {
    static const UiaFunctions functions = [] {
        UiaFunctions found;
        // Loaded once and kept: Qt's own UI Automation support has it loaded already.
        if (HMODULE library = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            found.hostProvider = resolve<HostProviderFromHwnd>(library, "UiaHostProviderFromHwnd");
            found.raiseNotification = resolve<RaiseNotificationEvent>(library, "UiaRaiseNotificationEvent");
        }
        return found;
    }();
    return functions;
}

} // namespace

HRESULT raiseUiaNotification(HWND window, const QString &text) {
    const UiaFunctions &uia = uiaFunctions();
    if (!uia.hostProvider || !uia.raiseNotification)
        return E_NOTIMPL;
    IUnknown *provider = nullptr;
    HRESULT result = uia.hostProvider(window, &provider);
    if (FAILED(result) || !provider)
        return FAILED(result) ? result : E_FAIL;
    BSTR displayString = SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.utf16()), UINT(text.size()));
    // One activity for all of the launcher's notifications; with "all", none is dropped for a newer one.
    const QString activityId = QString::fromLatin1(identity::productName) + QStringLiteral(".Announcement");
    BSTR activity = SysAllocString(reinterpret_cast<const OLECHAR *>(activityId.utf16()));
    result =
        uia.raiseNotification(provider, NotificationKind_Other, NotificationProcessing_All, displayString, activity);
    SysFreeString(activity);
    SysFreeString(displayString);
    provider->Release();
    return result;
}

} // namespace quillora::detail
