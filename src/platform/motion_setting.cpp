#include "platform/motion_setting.h"

namespace quillora {

bool desktopAnimationsOff() {
    const MotionSetting *setting = MotionSettingSlot::current();
    return setting && setting->animationsOff();
}

} // namespace quillora
