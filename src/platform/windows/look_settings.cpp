#include "platform/look_settings.h"
#include "platform/windows/win32.h"

namespace quillora {
namespace {

class WindowsLookSettings final : public LookSettings {
public:
    DesktopLook read() const override {
        DesktopLook look;
        // Settings > Accessibility > Contrast themes.
        HIGHCONTRASTW contrast{};
        contrast.cbSize = sizeof contrast;
        look.highContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                            (contrast.dwFlags & HCF_HIGHCONTRASTON);
        // Settings > Accessibility > Text size ("Make text bigger"), in percent. Absent until the
        // user first moves the slider.
        DWORD percent = 0;
        DWORD size = sizeof percent;
        if (RegGetValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Accessibility", L"TextScaleFactor", RRF_RT_REG_DWORD,
                         nullptr, &percent, &size) == ERROR_SUCCESS &&
            percent >= 100 && percent <= 225)
            look.textScale = percent / 100.0;
        return look;
    }
};

} // namespace

std::unique_ptr<LookSettings> makeDesktopLookSettings() { return std::make_unique<WindowsLookSettings>(); }

} // namespace quillora
