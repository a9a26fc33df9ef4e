#include "platform/screen_reader_announcer.h"

namespace quillora {
namespace {

// AT-SPI has no call that speaks a text on its own (Orca 43 listens for no announcement event):
// readers speak the name of an object of the notification role when it becomes showing. Qt's
// bridge sends that when such a widget is shown, so there is nothing left to do here.
class AtSpiAnnouncer final : public ScreenReaderAnnouncer {
public:
    void announce(QWindow *, const QString &) override {}
};

} // namespace

std::unique_ptr<ScreenReaderAnnouncer> makeDesktopScreenReaderAnnouncer() { return std::make_unique<AtSpiAnnouncer>(); }

} // namespace quillora
