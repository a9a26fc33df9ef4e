#include "platform/motion_preload.h"

#include "platform/motion_setting.h"

namespace quillora {
namespace {

MotionSettingPreload *underWay = nullptr;

} // namespace

// A setting that cannot be read leaves animations on (false).
MotionSettingPreload::MotionSettingPreload()
    : SettingPreload([setting = static_cast<const MotionSetting *>(MotionSettingSlot::current())] {
          return setting && setting->animationsOff();
      }) {
    Q_ASSERT_X(!underWay, "MotionSettingPreload", "one at a time");
    underWay = this;
}

MotionSettingPreload::~MotionSettingPreload() { underWay = nullptr; }

MotionSettingPreload *MotionSettingPreload::current() { return underWay; }

} // namespace quillora
