#include "platform/motion_setting.h"

#include "platform/motion_preload.h"

namespace quillora {

bool desktopAnimationsOff() {
    if (MotionSettingPreload *preload = MotionSettingPreload::current())
        return preload->answer();
    const MotionSetting *setting = MotionSettingSlot::current();
    return setting && setting->animationsOff();
}

void whenDesktopAnimationsOffKnown(QObject *context, std::function<void(bool animationsOff)> then) {
    if (MotionSettingPreload *preload = MotionSettingPreload::current())
        preload->whenKnown(context, std::move(then));
    else
        then(desktopAnimationsOff());
}

} // namespace quillora
