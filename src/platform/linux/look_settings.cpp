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

// A portal answers in a few milliseconds; one that takes longer must not hold the first frame.
constexpr std::chrono::milliseconds portalTimeout{250};
constexpr auto a11ySchema = "org.gnome.desktop.a11y.interface";
constexpr auto interfaceSchema = "org.gnome.desktop.interface";

std::optional<bool> highContrast() {
    if (const std::optional<QVariant> portal = detail::portalSetting(a11ySchema, "high-contrast", portalTimeout);
        portal && portal->userType() == QMetaType::Bool)
        return portal->toBool();
    if (detail::gsettingsBool(a11ySchema, "high-contrast") == true)
        return true;
    QFile kdeglobals(detail::kdeglobalsPath());
    if (kdeglobals.open(QIODevice::ReadOnly))
        return detail::kdeHighContrast(kdeglobals.readAll());
    return std::nullopt;
}

std::optional<double> textScale() {
    if (const std::optional<QVariant> portal =
            detail::portalSetting(interfaceSchema, "text-scaling-factor", portalTimeout);
        portal && portal->userType() == QMetaType::Double)
        return portal->toDouble();
    return detail::gsettingsDouble(interfaceSchema, "text-scaling-factor");
}

class LinuxLookSettings final : public LookSettings {
public:
    DesktopLook read() const override {
        DesktopLook look;
        look.highContrast = highContrast().value_or(false);
        look.textScale = textScale().value_or(1.0);
        return look;
    }
};

} // namespace

std::unique_ptr<LookSettings> makeDesktopLookSettings() { return std::make_unique<LinuxLookSettings>(); }

} // namespace quillora
