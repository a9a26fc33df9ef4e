#include "platform/screen_reader_announcer.h"

namespace quillora {

void announceToScreenReader(QWindow *window, const QString &text) {
    if (ScreenReaderAnnouncer *installed = ScreenReaderAnnouncerSlot::current()) {
        installed->announce(window, text);
        return;
    }
    static const std::unique_ptr<ScreenReaderAnnouncer> desktop = makeDesktopScreenReaderAnnouncer();
    desktop->announce(window, text);
}

} // namespace quillora
