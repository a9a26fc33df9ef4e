#include "platform/look_preload.h"

namespace quillora {

// Settings that cannot be read leave the design's look (DesktopLook{}).
DesktopLookPreload::DesktopLookPreload()
    : SettingPreload([settings = static_cast<const LookSettings *>(LookSettingsSlot::current())] {
          DesktopLook look;
          if (settings)
              look = settings->read();
          look.textScale = boundedTextScale(look.textScale);
          return look;
      }) {}

} // namespace quillora
