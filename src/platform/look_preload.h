#pragma once

#include "platform/look_settings.h"
#include "platform/setting_preload.h"

namespace quillora {

// The contrast and text-size settings read ahead (SettingPreload): the registered LookSettings, as
// the slot holds them when this is made, with the text size bounded to what the page is laid out
// for. The theme waits for the answer before the first frame is built.
class DesktopLookPreload final : public SettingPreload<DesktopLook> {
public:
    DesktopLookPreload();
};

} // namespace quillora
