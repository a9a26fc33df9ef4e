// Reads the launcher's window as a Windows screen reader does, through UI Automation, from a
// process of its own: starts the launcher, waits for its window and its ready face, and checks
// the window (titled with the display name it is given); below it, found by walking the tree and
// comparing names, the title "Quillora" as text, the image "Quillora logo", the button "Click to
// Enter" with its description; the keyboard focus on the button after Tab; the button's Invoke
// pattern, invoked with the https association made to fail; the notification "Could not open the
// website" that follows, and the message itself, shown as text.
//
// Where Wine is not Windows (Wine 10): UiaGetPatternProvider is a stub that ends the process that
// calls it (and the COM pattern calls give E_NOTIMPL), so under Wine the button is pressed with
// the space key instead and the Invoke pattern is reported as SKIPPED; UiaRaiseNotificationEvent
// is a stub, so the notification is never delivered to a client and is reported as SKIPPED too
// (uia_client.sh reads instead, from Wine's uiautomation trace, that the launcher raised it). Both
// are reported with that reason, never as passed.
//
// Usage: uia_client LAUNCHER_EXE DISPLAY_NAME WEBSITE_HOST, the last two as the build's identity
// names them (the window's title, and the host that the button's description names). One line per
// check (PASS, FAIL or SKIPPED); the exit code is 1 when a check failed, else 0.
#include "uia_flat_api.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Not in mingw-w64's headers; Windows' values.
constexpr int buttonControlType = 50000;
constexpr int imageControlType = 50006;
constexpr int textControlType = 50020;
constexpr int windowControlType = 50032;
constexpr EVENTID focusChangedEvent = 20005;
constexpr EVENTID notificationEvent = 20035;

constexpr DWORD windowTimeoutMs = 60000;
constexpr DWORD readyTimeoutMs = 60000;
constexpr DWORD focusTimeoutMs = 30000;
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

bool boolProperty(const uia::Api &api, HUIANODE node, PROPERTYID property) {
    VARIANT value;
    VariantInit(&value);
    const bool yes =
        SUCCEEDED(api.getPropertyValue(node, property, &value)) && value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
    VariantClear(&value);
    return yes;
}

// The node that UI Automation hands back first in a request's data (a navigation's, an event's
// sender), whichever way the data's two dimensions are ordered; null when there is none.
HUIANODE firstNode(const uia::Api &api, SAFEARRAY *data) {
    HUIANODE node = nullptr;
    if (!data)
        return node;
    LONG first[2] = {0, 0};
    VARIANT item;
    VariantInit(&item);
    if (SUCCEEDED(SafeArrayGetElement(data, first, &item)))
        api.nodeFromVariant(&item, &node);
    VariantClear(&item);
    return node;
}

HUIANODE navigate(const uia::Api &api, HUIANODE from, uia::NavigateDirection direction) {
    uia::Condition all{uia::ConditionType_True};
    uia::CacheRequest request{&all, uia::TreeScope_Element, nullptr, 0, nullptr, 0, uia::AutomationElementMode_Full};
    SAFEARRAY *data = nullptr;
    BSTR structure = nullptr;
    HUIANODE found = nullptr;
    if (SUCCEEDED(api.navigate(from, direction, &all, &request, &data, &structure)))
        found = firstNode(api, data);
    if (data)
        SafeArrayDestroy(data);
    SysFreeString(structure);
    return found;
}

// What a reader meets below the window: every element, depth first, with its name and control
// type. Found by walking the raw tree, as a reader's review does, not by asking UI Automation to
// find a name (Wine 10's UiaFind has no Name condition).
struct Element {
    std::wstring name;
    int controlType;
    HUIANODE node;
};

class Tree {
public:
    Tree(const uia::Api &api, HUIANODE window) : api_(api) { walk(window, 0); }
    ~Tree() {
        for (const Element &element : elements_)
            api_.nodeRelease(element.node);
    }
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;

    const Element *find(const std::wstring &name) const {
        for (const Element &element : elements_)
            if (element.name == name)
                return &element;
        return nullptr;
    }

private:
    // Bounds that a page of a few elements never reaches, so that a tree that loops ends.
    static constexpr int maxDepth = 16;
    static constexpr std::size_t maxElements = 200;

    void walk(HUIANODE parent, int depth) {
        if (depth >= maxDepth)
            return;
        HUIANODE child = navigate(api_, parent, uia::NavigateDirection_FirstChild);
        while (child && elements_.size() < maxElements) {
            elements_.push_back(Element{stringProperty(api_, child, UIA_NamePropertyId),
                                        intProperty(api_, child, UIA_ControlTypePropertyId), child});
            walk(child, depth + 1);
            child = navigate(api_, child, uia::NavigateDirection_NextSibling);
        }
        if (child)
            api_.nodeRelease(child);
    }

    const uia::Api &api_;
    std::vector<Element> elements_;
};

// Walks the tree until an element of that name is there, or the time is up.
std::unique_ptr<Tree> waitForElement(const uia::Api &api, HUIANODE window, const std::wstring &name, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        auto tree = std::make_unique<Tree>(api, window);
        if (tree->find(name) || GetTickCount64() >= deadline)
            return tree;
        Sleep(100);
    }
}

std::wstring seen(const Element *element) {
    return element ? L"control type " + std::to_wstring(element->controlType) : std::wstring(L"not found");
}

void expectElement(const Tree &tree, const wchar_t *what, const wchar_t *name, int controlType) {
    const Element *element = tree.find(name);
    const std::wstring line = std::wstring(what) + L" \"" + name + L"\", ";
    if (element && element->controlType == controlType)
        pass(line + seen(element));
    else
        fail(line + seen(element) + L", not control type " + std::to_wstring(controlType));
}

// The events the client waits for, each set once its condition is met.
struct Events {
    const uia::Api *api = nullptr;
    HANDLE buttonFocused = nullptr;
    bool buttonHasKeyboardFocus = false;
    HANDLE notificationArrived = nullptr;
    std::wstring notificationText;
};
Events events;

void WINAPI onEvent(uia::EventArgs *args, SAFEARRAY *data, BSTR) {
    if (args->type == uia::EventArgsType_Notification) {
        const auto *notification = reinterpret_cast<uia::NotificationEventArgs *>(args);
        if (notification->displayString && std::wstring(notification->displayString) == L"Could not open the website") {
            events.notificationText = notification->displayString;
            SetEvent(events.notificationArrived);
        }
    } else if (args->eventId == focusChangedEvent) {
        // The sender is the element that took the focus.
        if (HUIANODE sender = firstNode(*events.api, data)) {
            if (stringProperty(*events.api, sender, UIA_NamePropertyId) == L"Click to Enter") {
                events.buttonHasKeyboardFocus = boolProperty(*events.api, sender, UIA_HasKeyboardFocusPropertyId);
                SetEvent(events.buttonFocused);
            }
            events.api->nodeRelease(sender);
        }
    }
}

HUIAEVENT listen(const uia::Api &api, HUIANODE window, EVENTID event) {
    uia::Condition all{uia::ConditionType_True};
    uia::CacheRequest request{&all, uia::TreeScope_Element, nullptr, 0, nullptr, 0, uia::AutomationElementMode_Full};
    HUIAEVENT subscription = nullptr;
    if (FAILED(api.addEvent(window, event, onEvent, uia::TreeScope_Subtree, nullptr, 0, &request, &subscription)))
        return nullptr;
    return subscription;
}

// A key pressed and released, as the user presses it, in the window that has the focus.
void pressKey(HWND window, WORD key) {
    SetForegroundWindow(window);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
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

// The button pressed through its Invoke pattern (Windows), or with the space key where the
// pattern cannot be had (Wine); true when it was pressed.
bool pressButton(const uia::Api &api, HWND window, HUIANODE button, const std::wstring &wine) {
    if (!wine.empty()) {
        skip(L"the button's Invoke pattern", wine +
                                                 L": UiaGetPatternProvider is a stub that ends its caller, and "
                                                 L"the COM pattern calls give E_NOTIMPL; pressed with the space key");
        pressKey(window, VK_SPACE);
        return true;
    }
    HUIAPATTERNOBJECT invoke = nullptr;
    if (FAILED(api.getPatternProvider(button, UIA_InvokePatternId, &invoke)) || !invoke) {
        fail(L"the button has no Invoke pattern");
        return false;
    }
    const bool invoked = SUCCEEDED(api.invoke(invoke));
    if (invoked)
        pass(L"the button's Invoke pattern, invoked");
    else
        fail(L"Invoke on the button failed");
    api.patternRelease(invoke);
    return invoked;
}

// wine: "Wine VERSION" under Wine, else empty.
void checkBelowWindow(const uia::Api &api, HWND window, HUIANODE windowNode, const std::wstring &wine) {
    // The ready face: the button is there.
    auto tree = waitForElement(api, windowNode, L"Click to Enter", readyTimeoutMs);
    const Element *button = tree->find(L"Click to Enter");
    if (!button) {
        fail(L"no element \"Click to Enter\" below the window: the ready face never came");
        return;
    }
    expectElement(*tree, L"the heading", L"Quillora", textControlType);
    expectElement(*tree, L"the image", L"Quillora logo", imageControlType);
    // Qt gives the accessible description as the full description; older Qt versions gave it as
    // the help text, which readers also speak.
    std::wstring description = stringProperty(api, button->node, UIA_FullDescriptionPropertyId);
    if (description.empty())
        description = stringProperty(api, button->node, UIA_HelpTextPropertyId);
    const std::wstring buttonSeen = seen(button) + L", description \"" + description + L"\"";
    if (button->controlType == buttonControlType && description == L"Opens " + websiteHost + L" in your web browser")
        pass(L"the button \"Click to Enter\", " + buttonSeen);
    else
        fail(L"the button \"Click to Enter\": " + buttonSeen);

    // Tab from the window's start: the button, the one element that takes the focus, has it.
    events.api = &api;
    events.buttonFocused = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    events.notificationArrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (HUIAEVENT focus = listen(api, windowNode, focusChangedEvent)) {
        pressKey(window, VK_TAB);
        if (WaitForSingleObject(events.buttonFocused, focusTimeoutMs) != WAIT_OBJECT_0)
            fail(L"the keyboard focus after Tab: no focus-changed event with the button as its sender");
        else if (!events.buttonHasKeyboardFocus)
            fail(L"the keyboard focus after Tab: the button's focus-changed event came, but HasKeyboardFocus is false");
        else
            pass(L"the keyboard focus after Tab: a focus-changed event from \"Click to Enter\", HasKeyboardFocus true");
        api.removeEvent(focus);
    } else {
        fail(L"could not listen for focus changes on the window");
    }

    FailingHttps failingHttps;
    if (!failingHttps.active()) {
        skip(L"the press with the https association failing",
             L"this account has its own https class, which the test does not change");
    } else {
        HUIAEVENT notification = listen(api, windowNode, notificationEvent);
        if (!notification)
            fail(L"could not listen for notifications on the window");
        if (pressButton(api, window, button->node, wine)) {
            if (!wine.empty())
                skip(L"the notification \"Could not open the website\" delivered",
                     wine + L": UiaRaiseNotificationEvent is a stub that delivers nothing; the launcher's call is read "
                            L"from Wine's trace");
            else if (notification &&
                     WaitForSingleObject(events.notificationArrived, notificationTimeoutMs) == WAIT_OBJECT_0)
                pass(L"the notification \"" + events.notificationText + L"\" delivered after the press");
            else
                fail(L"no notification \"Could not open the website\" after the press (did a default browser's own "
                     L"association open the page instead?)");
            // The message itself, while it shows, as text.
            auto shown = waitForElement(api, windowNode, L"Could not open the website", notificationTimeoutMs);
            expectElement(*shown, L"the message", L"Could not open the website", textControlType);
        }
        if (notification)
            api.removeEvent(notification);
    }
    CloseHandle(events.buttonFocused);
    CloseHandle(events.notificationArrived);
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
    const std::wstring underWine = wine ? L"Wine " + std::wstring(wine, wine + std::strlen(wine)) : std::wstring();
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

        if (!api.navigate || !api.nodeFromVariant || !api.getPatternProvider || !api.invoke || !api.addEvent ||
            !api.removeEvent)
            fail(L"UIAutomationCore.dll lacks a function that reads below the window");
        else
            checkBelowWindow(api, window, windowNode, underWine);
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
