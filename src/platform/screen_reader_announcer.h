#pragma once

#include "platform/service_slot.h"

#include <QString>

#include <memory>

class QWindow;

namespace quillora {

// Has the user's screen reader speak a short text that belongs to a window, without moving the
// focus and without anything shown. Readers that are not running hear nothing, and nothing waits
// for them.
class ScreenReaderAnnouncer {
public:
    virtual ~ScreenReaderAnnouncer() = default;
    virtual void announce(QWindow *window, const QString &text) = 0;
};

using ScreenReaderAnnouncerSlot = ServiceSlot<ScreenReaderAnnouncer>;

// Through the registered announcer; while none is, through the desktop's own.
void announceToScreenReader(QWindow *window, const QString &text);

// The desktop implementation. On Windows, a UI Automation notification on the window, which
// Narrator and NVDA speak. On Linux it adds nothing: AT-SPI readers speak an object of the
// notification role as it becomes showing, and the widgets that announce are such objects.
std::unique_ptr<ScreenReaderAnnouncer> makeDesktopScreenReaderAnnouncer();

} // namespace quillora
