// Reads the launcher's window as a Windows screen reader does, through UI Automation, from a
// process of its own: starts the launcher, waits for its window and its ready face, and checks
// the window (titled with the display name it is given), the heading "Quillora", the image
// "Quillora logo", the button "Click to Enter" with its description and its Invoke pattern;
// invokes it with the https association made to fail, and listens for the notification "Could not
// open the website".
//
// Where Wine is not Windows (Wine 8): its UiaNodeFromHandle and UiaGetPropertyValue give the
// window element, which is checked; walking below the window deadlocks the launcher's GUI thread
// against Wine's UI Automation thread (the window stops answering until it is killed), and Wine
// implements neither patterns nor events. So under Wine nothing below the window is asked for, and
// each of those checks is reported as SKIPPED with that reason, never as passed.
//
// Usage: uia_client LAUNCHER_EXE DISPLAY_NAME WEBSITE_HOST, the last two as the build's identity
// names them (the window's title, and the host that the button's description names). One line per
// check (PASS, FAIL or SKIPPED); the exit code is 1 when a check failed, else 0.

#include "uia_flat_api.h"

#include <cstdio>
#include <string>

namespace {

// Not in mingw-w64's headers; Windows' values.
constexpr int buttonControlType = 50000;
constexpr int imageControlType = 50006;
constexpr int textControlType = 50020;
constexpr int windowControlType = 50032;
constexpr EVENTID notificationEvent = 20035;

constexpr DWORD windowTimeoutMs = 60000;
constexpr DWORD readyTimeoutMs = 60000;
constexpr DWORD notificationTimeoutMs = 30000;
constexpr DWORD exitTimeoutMs = 30000;

int failures = 0;
// The window's title and the website's host, from the command line.
std::wstring displayName;
std::wstring websiteHost;

void report(const char *verdict, const std::wstring &what) {
    std::printf("uia_client: %s: %ls\n", verdict, what.c_str());
    std::fflush(stdout);
}
void pass(const std::wstring &what) { report("PASS", what); }
void fail(const std::wstring &what) {
    report("FAIL", what);
    ++failures;
}
void skip(const std::wstring &what, const std::wstring &reason) { report("SKIPPED", what + L" (" + reason + L")"); }

// Wine's ntdll exports its version; Windows' has no such function.
const char *wineVersion() {
    using Version = const char *(*)();
    Version version = nullptr;
    uia::resolve(GetModuleHandleW(L"ntdll.dll"), "wine_get_version", version);
    return version ? version() : nullptr;
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// The launcher's top-level window with the display name as its title, once it is there.
HWND waitForWindow(DWORD processId, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    WindowSearch search{processId, nullptr};
    while (!search.found && GetTickCount64() < deadline) {
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<WindowSearch *>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t title[256] = {};
                GetWindowTextW(window, title, 256);
                if (owner == search->processId && IsWindowVisible(window) && std::wstring(title) == displayName) {
                    search->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(100);
    }
    return search.found;
}

std::wstring stringProperty(const uia::Api &api, HUIANODE node, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    std::wstring text;
    if (SUCCEEDED(api.getPropertyValue(node, property, &value)) && value.vt == VT_BSTR && value.bstrVal)
        text = value.bstrVal;
    VariantClear(&value);
    return text;
}

int intProperty(const uia::Api &api, HUIANODE node, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    int number = -1;
    if (SUCCEEDED(api.getPropertyValue(node, property, &value)) && value.vt == VT_I4)
        number = value.lVal;
    VariantClear(&value);
    return number;
}

// The first element below ROOT with that name, or null. Never called under Wine (see above).
HUIANODE findByName(const uia::Api &api, HUIANODE root, const wchar_t *name) {
    uia::PropertyCondition byName{
        uia::ConditionType_Property, UIA_NamePropertyId, {}, uia::PropertyConditionFlags_None};
    VariantInit(&byName.value);
    byName.value.vt = VT_BSTR;
    byName.value.bstrVal = SysAllocString(name);
    uia::Condition all{uia::ConditionType_True};
    uia::CacheRequest request{&all, uia::TreeScope_Element, nullptr, 0, nullptr, 0, uia::AutomationElementMode_Full};
    uia::FindParams params{-1, TRUE, TRUE, reinterpret_cast<uia::Condition *>(&byName)};
    SAFEARRAY *data = nullptr;
    SAFEARRAY *offsets = nullptr;
    SAFEARRAY *structures = nullptr;
    HUIANODE found = nullptr;
    if (SUCCEEDED(api.find(root, &params, &request, &data, &offsets, &structures)) && data) {
        // The first found element's node is the first item, whichever way the data's two
        // dimensions are ordered.
        LONG first[2] = {0, 0};
        VARIANT node;
        VariantInit(&node);
        if (SUCCEEDED(SafeArrayGetElement(data, first, &node)))
            api.nodeFromVariant(&node, &found);
        VariantClear(&node);
    }
    for (SAFEARRAY *array : {data, offsets, structures})
        if (array)
            SafeArrayDestroy(array);
    VariantClear(&byName.value);
    return found;
}

HANDLE notificationArrived = nullptr;
std::wstring notificationText;

void WINAPI onEvent(uia::EventArgs *args, SAFEARRAY *, BSTR) {
    if (args->type != uia::EventArgsType_Notification)
        return;
    const auto *notification = reinterpret_cast<uia::NotificationEventArgs *>(args);
    if (notification->displayString && std::wstring(notification->displayString) == L"Could not open the website") {
        notificationText = notification->displayString;
        SetEvent(notificationArrived);
    }
}

// The https association, for this account only, made to start a program that is not there, so
// that the launcher's press fails as when no browser is set up. Undone by the destructor; an
// account that has a class of its own for https is left alone (active() is false).
class FailingHttps {
public:
    FailingHttps() {
        HKEY existing = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
            RegCloseKey(existing);
            return;
        }
        const wchar_t command[] = L"\"C:\\quillora-test-no-browser.exe\" \"%1\"";
        active_ = RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Classes\\https\\shell\\open\\command", nullptr, REG_SZ,
                                  command, sizeof command) == ERROR_SUCCESS;
    }
    ~FailingHttps() {
        if (active_)
            RegDeleteTreeW(HKEY_CURRENT_USER, key);
    }
    bool active() const { return active_; }

private:
    static constexpr const wchar_t *key = L"Software\\Classes\\https";
    bool active_ = false;
};

void checkBelowWindow(const uia::Api &api, HUIANODE window) {
    // The ready face: the button is there.
    HUIANODE button = nullptr;
    const ULONGLONG deadline = GetTickCount64() + readyTimeoutMs;
    while (!(button = findByName(api, window, L"Click to Enter")) && GetTickCount64() < deadline)
        Sleep(200);
    if (!button) {
        fail(L"no element \"Click to Enter\" below the window: the ready face never came");
        return;
    }
    struct Expected {
        const wchar_t *name;
        int controlType;
        const wchar_t *what;
    };
    for (const Expected &expected : {Expected{L"Quillora", textControlType, L"the heading"},
                                     Expected{L"Quillora logo", imageControlType, L"the image"}}) {
        HUIANODE node = findByName(api, window, expected.name);
        const int type = node ? intProperty(api, node, UIA_ControlTypePropertyId) : -1;
        if (node && type == expected.controlType)
            pass(std::wstring(expected.what) + L" \"" + expected.name + L"\", control type " + std::to_wstring(type));
        else
            fail(std::wstring(expected.what) + L" \"" + expected.name + L"\": " +
                 (node ? L"control type " + std::to_wstring(type) : std::wstring(L"not found")));
        if (node)
            api.nodeRelease(node);
    }
    const int buttonType = intProperty(api, button, UIA_ControlTypePropertyId);
    // Qt gives the accessible description as the full description; older Qt versions gave it as
    // the help text, which readers also speak.
    std::wstring description = stringProperty(api, button, UIA_FullDescriptionPropertyId);
    if (description.empty())
        description = stringProperty(api, button, UIA_HelpTextPropertyId);
    if (buttonType == buttonControlType && description == L"Opens " + websiteHost + L" in your web browser")
        pass(L"the button \"Click to Enter\", control type " + std::to_wstring(buttonType) + L", description \"" +
             description + L"\"");
    else
        fail(L"the button \"Click to Enter\": control type " + std::to_wstring(buttonType) + L", description \"" +
             description + L"\"");

    FailingHttps failingHttps;
    HUIAPATTERNOBJECT invoke = nullptr;
    if (FAILED(api.getPatternProvider(button, UIA_InvokePatternId, &invoke)) || !invoke) {
        fail(L"the button has no Invoke pattern");
    } else if (!failingHttps.active()) {
        pass(L"the button has the Invoke pattern");
        skip(L"Invoke and the notification \"Could not open the website\"",
             L"this account has its own https class, which the test does not change");
    } else {
        pass(L"the button has the Invoke pattern");
        notificationArrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        uia::Condition all{uia::ConditionType_True};
        uia::CacheRequest request{&all, uia::TreeScope_Element,         nullptr, 0, nullptr,
                                  0,    uia::AutomationElementMode_Full};
        HUIAEVENT subscription = nullptr;
        if (FAILED(api.addEvent(window, notificationEvent, onEvent, uia::TreeScope_Subtree, nullptr, 0, &request,
                                &subscription))) {
            fail(L"could not listen for notifications on the window");
        } else if (FAILED(api.invoke(invoke))) {
            fail(L"Invoke on the button failed");
        } else if (WaitForSingleObject(notificationArrived, notificationTimeoutMs) == WAIT_OBJECT_0) {
            pass(L"Invoke with the https association failing: notification \"" + notificationText + L"\"");
        } else {
            fail(L"no notification \"Could not open the website\" after Invoke (did a default browser's own "
                 L"association open the page instead?)");
        }
        if (subscription)
            api.removeEvent(subscription);
        CloseHandle(notificationArrived);
        api.patternRelease(invoke);
    }
    api.nodeRelease(button);
}

} // namespace

int main() {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 4) {
        std::fprintf(stderr, "usage: uia_client LAUNCHER_EXE DISPLAY_NAME WEBSITE_HOST\n");
        return 2;
    }
    displayName = argv[2];
    websiteHost = argv[3];
    const char *wine = wineVersion();
    const std::wstring underWine = L"Wine 8: walking below the window deadlocks the launcher's GUI thread against "
                                   L"Wine's UI Automation thread, and patterns and events are not implemented";
    // What UI Automation clients are expected to be: a multithreaded apartment, so that events
    // arrive on UI Automation's own threads.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const uia::Api api = uia::load();
    if (!api.nodeFromHandle || !api.getPropertyValue || !api.nodeRelease) {
        fail(L"UIAutomationCore.dll lacks UiaNodeFromHandle or UiaGetPropertyValue");
        return 1;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION launcher{};
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &launcher)) {
        fail(L"could not start " + std::wstring(argv[1]) + L": error " + std::to_wstring(GetLastError()));
        return 1;
    }
    const HWND window = waitForWindow(launcher.dwProcessId, windowTimeoutMs);
    HUIANODE windowNode = nullptr;
    if (!window) {
        fail(L"the launcher showed no window \"" + displayName + L"\"");
    } else if (FAILED(api.nodeFromHandle(window, &windowNode)) || !windowNode) {
        fail(L"UiaNodeFromHandle gave no element for the window");
    } else {
        const std::wstring name = stringProperty(api, windowNode, UIA_NamePropertyId);
        const int type = intProperty(api, windowNode, UIA_ControlTypePropertyId);
        const std::wstring framework = stringProperty(api, windowNode, UIA_FrameworkIdPropertyId);
        const std::wstring seen =
            L"name \"" + name + L"\", control type " + std::to_wstring(type) + L", framework \"" + framework + L"\"";
        if (name == displayName && type == windowControlType && framework == L"Qt")
            pass(L"the window element (UiaNodeFromHandle): " + seen);
        else
            fail(L"the window element (UiaNodeFromHandle): " + seen + L", not \"" + displayName + L"\", " +
                 std::to_wstring(windowControlType) + L", \"Qt\"");

        if (wine) {
            for (const wchar_t *check :
                 {L"the ready face (the button below the window)", L"the heading \"Quillora\"",
                  L"the image \"Quillora logo\"", L"the button \"Click to Enter\" and its description",
                  L"the button's Invoke pattern",
                  L"Invoke with the https association failing: notification \"Could not open the website\""})
                skip(check, underWine);
        } else if (!api.find || !api.nodeFromVariant || !api.getPatternProvider || !api.invoke || !api.addEvent) {
            fail(L"UIAutomationCore.dll lacks a function that reads below the window");
        } else {
            checkBelowWindow(api, windowNode);
        }
        api.nodeRelease(windowNode);
    }

    // Closed as a user closes it: it must end, with exit code 0.
    DWORD exitCode = 1;
    if (!window) {
        TerminateProcess(launcher.hProcess, 1);
    } else if (PostMessageW(window, WM_CLOSE, 0, 0),
               WaitForSingleObject(launcher.hProcess, exitTimeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(launcher.hProcess, 1);
        fail(L"the launcher did not end when its window was closed");
    } else if (GetExitCodeProcess(launcher.hProcess, &exitCode) && exitCode == 0) {
        pass(L"the launcher ended with exit code 0 when its window was closed");
    } else {
        fail(L"the launcher ended with exit code " + std::to_wstring(exitCode));
    }
    CloseHandle(launcher.hThread);
    CloseHandle(launcher.hProcess);
    if (wine)
        std::printf("uia_client: under Wine %s\n", wine);
    CoUninitialize();
    LocalFree(argv);
    return failures ? 1 : 0;
}
