#pragma once

#include "platform/setting_preload.h"

namespace quillora {

// The motion setting read ahead (SettingPreload): the registered MotionSetting, as the slot holds
// it when this is made, answers whether the desktop asks for no animations. While one exists, what
// motion_setting.h answers is its answer, so nothing on the UI thread waits for the desktop before
// the logo's turn asks. One at a time.
class MotionSettingPreload final : public SettingPreload<bool> {
public:
    MotionSettingPreload();
    ~MotionSettingPreload() override;

    // The one that exists, or nullptr.
    static MotionSettingPreload *current();
};

} // namespace quillora
