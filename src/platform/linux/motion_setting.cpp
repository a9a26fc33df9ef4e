#include "platform/motion_setting.h"
#include "platform/linux/desktop_settings.h"

#include <QFile>

#include <optional>

namespace quillora {
namespace detail {

namespace {
// A portal answers in a few milliseconds; one that takes longer must not hold the first frame.
constexpr std::chrono::milliseconds portalTimeout{250};
} // namespace

bool linuxAnimationsOff() {
    if (const std::optional<bool> portal = portalAnimationsEnabled(portalTimeout))
        return !*portal;
    if (gnomeAnimationsEnabled() == false)
        return true;
    QFile kdeglobals(kdeglobalsPath());
    return kdeglobals.open(QIODevice::ReadOnly) && kdeAnimationsEnabled(kdeglobals.readAll()) == false;
}

} // namespace detail

namespace {

class LinuxMotionSetting final : public MotionSetting {
public:
    bool animationsOff() const override {
        if (!answer)
            answer = detail::linuxAnimationsOff();
        return *answer;
    }

private:
    mutable std::optional<bool> answer;
};

} // namespace

std::unique_ptr<MotionSetting> makeDesktopMotionSetting() { return std::make_unique<LinuxMotionSetting>(); }

} // namespace quillora
