// Prints what the desktop's "no animations" setting says, read as the launcher reads it. Run by
// tests/wine/motion_setting.sh.

#include "platform/motion_setting.h"

#include <cstdio>

int main() {
    const bool off = quillora::makeDesktopMotionSetting()->animationsOff();
    std::puts(off ? "animations off" : "animations on");
    return 0;
}
