#pragma once

#include "platform/service_slot.h"

#include <functional>
#include <memory>

class QObject;

namespace quillora {

// The desktop's "no animations" setting, for people whom motion makes ill.
class MotionSetting {
public:
    virtual ~MotionSetting() = default;
    // Whether the desktop asks applications to show no animations. Read once, the first time it is
    // asked: the answer holds for the life of the process. Asked on a worker thread when a
    // MotionSettingPreload reads it ahead, and then on no other thread.
    virtual bool animationsOff() const = 0;
};

using MotionSettingSlot = ServiceSlot<MotionSetting>;

// What the registered setting says; with none registered, animations are on. While a
// MotionSettingPreload exists (motion_preload.h), its answer, waited for.
bool desktopAnimationsOff();

// Calls then with what desktopAnimationsOff() says, without waiting on this thread for a preload's
// worker: at once when the answer is known or nothing reads it ahead (it is read here then), else
// as soon as the worker has it, and never when context goes first. UI thread only.
void whenDesktopAnimationsOffKnown(QObject *context, std::function<void(bool animationsOff)> then);

// The desktop implementation. On Windows, SPI_GETCLIENTAREAANIMATION. On Linux, the desktop
// portal's copy of GNOME's enable-animations when a portal answers on the session bus; without
// one, off when GNOME's enable-animations (GSettings) is false or KDE's AnimationDurationFactor
// (kdeglobals) is 0.
std::unique_ptr<MotionSetting> makeDesktopMotionSetting();

} // namespace quillora
