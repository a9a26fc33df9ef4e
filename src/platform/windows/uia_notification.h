#pragma once

#include "platform/windows/win32.h"

#include <QString>

namespace quillora::detail {

// Raises a UI Automation notification with text on window's host provider: Narrator and NVDA speak
// it whatever has the focus, each one in turn (none replaces one still being read). The functions
// are looked up in UIAutomationCore.dll at run time, since mingw-w64's import library may lack
// them. Answers E_NOTIMPL when the library or one of the functions is missing, else what the
// system answered.
HRESULT raiseUiaNotification(HWND window, const QString &text);

} // namespace quillora::detail
