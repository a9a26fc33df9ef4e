#include "platform/screen_reader_announcer.h"
#include "platform/windows/uia_notification.h"

#include <QWindow>

namespace quillora {
namespace {

// Qt 6.4 turns its own alert event into no more than a sound on Windows; a UI Automation
// notification is what Narrator and NVDA read out.
class UiaAnnouncer final : public ScreenReaderAnnouncer {
public:
    void announce(QWindow *window, const QString &text) override {
        if (!window || text.isEmpty())
            return;
        // A reader that is not running misses nothing: there is no one to tell.
        detail::raiseUiaNotification(reinterpret_cast<HWND>(window->winId()), text);
    }
};

} // namespace

std::unique_ptr<ScreenReaderAnnouncer> makeDesktopScreenReaderAnnouncer() { return std::make_unique<UiaAnnouncer>(); }

} // namespace quillora
