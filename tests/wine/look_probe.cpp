// Prints what the desktop's contrast theme and text size say, read as the launcher reads them. Run
// by tests/wine/look_settings.sh.

#include "platform/look_settings.h"

#include <cstdio>

int main() {
    const quillora::DesktopLook look = quillora::makeDesktopLookSettings()->read();
    std::printf("contrast %s, text %d %%\n", look.highContrast ? "on" : "off", int(look.textScale * 100 + 0.5));
    return 0;
}
