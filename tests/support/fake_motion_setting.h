#pragma once

#include "platform/motion_setting.h"

namespace quillora::testing {

// A desktop whose "no animations" setting the test gives.
class FakeMotionSetting final : public MotionSetting {
public:
    explicit FakeMotionSetting(bool off) : off(off) {}
    bool animationsOff() const override { return off; }

private:
    bool off;
};

} // namespace quillora::testing
