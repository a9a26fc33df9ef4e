#include "platform/look_settings.h"
#include "platform/linux/desktop_settings.h"

#include <QFile>

namespace quillora {
namespace detail {

std::optional<bool> kdeHighContrast(const QByteArray &kdeglobals) {
    const QList<QByteArray> schemes = kdeglobalsEntries(kdeglobals, "General", "ColorScheme");
    if (schemes.isEmpty())
        return std::nullopt;
    // KDE names its schemes by their file; the high-contrast ones say so in the name.
    return schemes.constLast().toLower().replace(' ', "").replace('-', "").contains("highcontrast");
}

} // namespace detail

namespace {

// A portal answers in a few milliseconds; one that takes longer must not hold the first frame. Both
// keys are asked at once, so this is the longest the portal can hold the theme in all.
constexpr std::chrono::milliseconds portalTimeout{250};
constexpr auto a11ySchema = "org.gnome.desktop.a11y.interface";
constexpr auto interfaceSchema = "org.gnome.desktop.interface";

class LinuxLookSettings final : public LookSettings {
public:
    DesktopLook read() const override {
        const QList<std::optional<QVariant>> portal = detail::portalSettings(
            {{a11ySchema, "high-contrast"}, {interfaceSchema, "text-scaling-factor"}}, portalTimeout);
        DesktopLook look;
        look.highContrast = highContrast(portal[0]);
        if (const std::optional<QVariant> &factor = portal[1]; factor && factor->userType() == QMetaType::Double)
            look.textScale = factor->toDouble();
        else
            look.textScale = detail::gsettingsDouble(interfaceSchema, "text-scaling-factor").value_or(1.0);
        return look;
    }

private:
    // On when any source says so: the portal speaks for GNOME's key alone, and a desktop may have
    // KDE's contrast scheme on while GNOME's key is off.
    static bool highContrast(const std::optional<QVariant> &portal) {
        if (portal && portal->userType() == QMetaType::Bool && portal->toBool())
            return true;
        if (detail::gsettingsBool(a11ySchema, "high-contrast") == true)
            return true;
        QFile kdeglobals(detail::kdeglobalsPath());
        return kdeglobals.open(QIODevice::ReadOnly) && detail::kdeHighContrast(kdeglobals.readAll()) == true;
    }
};

} // namespace

std::unique_ptr<LookSettings> makeDesktopLookSettings() { return std::make_unique<LinuxLookSettings>(); }

} // namespace quillora
