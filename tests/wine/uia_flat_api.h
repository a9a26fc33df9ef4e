// UI Automation's client functions of UIAutomationCore.dll (the "node" API), looked up at run time.
// mingw-w64's headers declare the property and pattern ids but neither these functions (in a
// header that C++ can read) nor the COM client interfaces, and it has no import library for the
// DLL; the declarations below are Windows' own. Wine 10 implements the ones that read the tree
// (UiaNodeFromHandle, UiaNavigate, UiaGetPropertyValue) and focus events, but not UiaFind with a
// Name condition (E_NOTIMPL): uia_client walks the tree and compares names itself, which Windows
// does as well.
#pragma once

// windows.h first: the others need its types.
#include <windows.h>

#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>

// uiautomationcoreapi.h names a parameter "new", so C++ cannot include it.
DECLARE_HANDLE(HUIANODE);
DECLARE_HANDLE(HUIAPATTERNOBJECT);
DECLARE_HANDLE(HUIAEVENT);

namespace uia {

enum ConditionType { ConditionType_True = 0, ConditionType_Property = 2, ConditionType_And = 3 };
enum PropertyConditionFlags { PropertyConditionFlags_None = 0 };
enum TreeScope { TreeScope_Element = 1, TreeScope_Subtree = 7 };
enum AutomationElementMode { AutomationElementMode_Full = 1 };
enum NavigateDirection { NavigateDirection_NextSibling = 1, NavigateDirection_FirstChild = 3 };
enum EventArgsType { EventArgsType_Simple = 0, EventArgsType_Notification = 7 };

struct Condition {
    ConditionType type;
};
struct PropertyCondition {
    ConditionType type;
    PROPERTYID property;
    VARIANT value;
    PropertyConditionFlags flags;
};
struct AndCondition {
    ConditionType type;
    Condition **conditions;
    int count;
};
struct CacheRequest {
    Condition *view;
    TreeScope scope;
    PROPERTYID *properties;
    int propertyCount;
    PATTERNID *patterns;
    int patternCount;
    AutomationElementMode mode;
};
struct EventArgs {
    EventArgsType type;
    int eventId;
};
struct NotificationEventArgs {
    EventArgsType type;
    int eventId;
    int kind;
    int processing;
    BSTR displayString;
    BSTR activityId;
};
using EventCallback = void(WINAPI *)(EventArgs *, SAFEARRAY *, BSTR);

struct Api {
    HRESULT(WINAPI *nodeFromHandle)(HWND, HUIANODE *) = nullptr;
    HRESULT(WINAPI *getPropertyValue)(HUIANODE, PROPERTYID, VARIANT *) = nullptr;
    BOOL(WINAPI *nodeRelease)(HUIANODE) = nullptr;
    HRESULT(WINAPI *navigate)(HUIANODE, NavigateDirection, Condition *, CacheRequest *, SAFEARRAY **, BSTR *) = nullptr;
    HRESULT(WINAPI *nodeFromVariant)(VARIANT *, HUIANODE *) = nullptr;
    HRESULT(WINAPI *getPatternProvider)(HUIANODE, PATTERNID, HUIAPATTERNOBJECT *) = nullptr;
    HRESULT(WINAPI *invoke)(HUIAPATTERNOBJECT) = nullptr;
    BOOL(WINAPI *patternRelease)(HUIAPATTERNOBJECT) = nullptr;
    HRESULT(WINAPI *addEvent)
    (HUIANODE, EVENTID, EventCallback, TreeScope, PROPERTYID *, int, CacheRequest *, HUIAEVENT *) = nullptr;
    HRESULT(WINAPI *removeEvent)(HUIAEVENT) = nullptr;
};

// By way of void (*)(), the type that stands for any function, so that the compiler lets a
// looked-up address become a function of the right type.
template <typename Function> void resolve(HMODULE library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Every function that the DLL exports; a missing one stays null.
inline Api load() {
    Api api;
    if (HMODULE library = LoadLibraryExW(L"UIAutomationCore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        resolve(library, "UiaNodeFromHandle", api.nodeFromHandle);
        resolve(library, "UiaGetPropertyValue", api.getPropertyValue);
        resolve(library, "UiaNodeRelease", api.nodeRelease);
        resolve(library, "UiaNavigate", api.navigate);
        resolve(library, "UiaHUiaNodeFromVariant", api.nodeFromVariant);
        resolve(library, "UiaGetPatternProvider", api.getPatternProvider);
        resolve(library, "InvokePattern_Invoke", api.invoke);
        resolve(library, "UiaPatternRelease", api.patternRelease);
        resolve(library, "UiaAddEvent", api.addEvent);
        resolve(library, "UiaRemoveEvent", api.removeEvent);
    }
    return api;
}

} // namespace uia
