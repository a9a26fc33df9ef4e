#include "platform/linux/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace quillora::detail {

std::optional<QVariant> portalSetting(const char *group, const char *key, std::chrono::milliseconds timeout) {
    // Without an address, connecting would have libdbus start a bus of its own through X11, which
    // can hold the start back for seconds; a desktop session always gives its address.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage read = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    read << QString::fromLatin1(group) << QString::fromLatin1(key);
    // A portal that is not running is not started for this: the answer then comes at once, as an
    // error, and the other sources speak.
    read.setAutoStartService(false);
    const QDBusMessage reply = bus.call(read, QDBus::Block, int(timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Read answers with the value in a variant, which some portals wrap in a second one.
    QVariant value = reply.arguments().constFirst();
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<bool> portalAnimationsEnabled(std::chrono::milliseconds timeout) {
    const std::optional<QVariant> value = portalSetting("org.gnome.desktop.interface", "enable-animations", timeout);
    if (!value || value->userType() != QMetaType::Bool)
        return std::nullopt;
    return value->toBool();
}

} // namespace quillora::detail
