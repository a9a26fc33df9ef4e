#pragma once

#include "platform/service_slot.h"

#include <memory>

namespace quillora {

// The desktop's settings that change how the page looks, for people who need more contrast or
// larger text.
struct DesktopLook {
    // A contrast theme is on: the page takes the system's colours instead of its own.
    bool highContrast = false;
    // The factor the desktop asks text to be scaled by; 1.0 leaves it as designed.
    double textScale = 1.0;

    friend bool operator==(const DesktopLook &, const DesktopLook &) = default;
};

// The text scales the page is laid out for. Larger factors are taken as the largest: at that
// size the page still holds its title, logo, button and a message at its smallest window.
inline constexpr double smallestTextScale = 0.5;
inline constexpr double largestTextScale = 2.25;
double boundedTextScale(double factor);

class LookSettings {
public:
    virtual ~LookSettings() = default;
    // The desktop's answer, read when asked. Asked once, on a worker thread (DesktopLookPreload,
    // look_preload.h).
    virtual DesktopLook read() const = 0;
};

using LookSettingsSlot = ServiceSlot<LookSettings>;

// The desktop implementation. On Windows, SPI_GETHIGHCONTRAST (HCF_HIGHCONTRASTON) and "Make text
// bigger" (TextScaleFactor under HKCU\SOFTWARE\Microsoft\Accessibility, 100 to 225). On Linux, the
// text size is the desktop portal's copy of GNOME's org.gnome.desktop.interface
// text-scaling-factor when a portal answers on the session bus, else the same key through
// GSettings; a contrast theme is on when any source says so: the portal's copy of GNOME's
// org.gnome.desktop.a11y.interface high-contrast, that key through GSettings, or KDE's colour
// scheme (kdeglobals) when it is a high-contrast one. Both portal keys are asked at once, under
// one limit.
std::unique_ptr<LookSettings> makeDesktopLookSettings();

} // namespace quillora
