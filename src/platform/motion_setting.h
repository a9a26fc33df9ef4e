#pragma once

#include "platform/service_slot.h"

#include <memory>

namespace quillora {

// The desktop's "no animations" setting, for people whom motion makes ill.
class MotionSetting {
public:
    virtual ~MotionSetting() = default;
    // Whether the desktop asks applications to show no animations. Read once, the first time it is
    // asked: the answer holds for the life of the process.
    virtual bool animationsOff() const = 0;
};

using MotionSettingSlot = ServiceSlot<MotionSetting>;

// What the registered setting says; with none registered, animations are on.
bool desktopAnimationsOff();

// The desktop implementation. On Windows, SPI_GETCLIENTAREAANIMATION. On Linux, the desktop
// portal's copy of GNOME's enable-animations when a portal answers on the session bus; without
// one, off when GNOME's enable-animations (GSettings) is false or KDE's AnimationDurationFactor
// (kdeglobals) is 0.
std::unique_ptr<MotionSetting> makeDesktopMotionSetting();

} // namespace quillora
