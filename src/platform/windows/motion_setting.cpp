#include "platform/motion_setting.h"
#include "platform/windows/win32.h"

#include <optional>

namespace quillora {
namespace {

class WindowsMotionSetting final : public MotionSetting {
public:
    bool animationsOff() const override {
        if (!answer) {
            // Settings > Accessibility > Visual effects > Animation effects. A failed question
            // leaves animations on, as they are by default.
            BOOL enabled = TRUE;
            answer = SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &enabled, 0) && !enabled;
        }
        return *answer;
    }

private:
    mutable std::optional<bool> answer;
};

} // namespace

std::unique_ptr<MotionSetting> makeDesktopMotionSetting() { return std::make_unique<WindowsMotionSetting>(); }

} // namespace quillora
