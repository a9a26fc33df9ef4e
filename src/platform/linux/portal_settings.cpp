#include "platform/linux/desktop_settings.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace quillora::detail {

QList<std::optional<QVariant>> portalSettings(const QList<PortalKey> &keys, std::chrono::milliseconds timeout) {
    QList<std::optional<QVariant>> values(keys.size());
    // Without an address, connecting would have libdbus start a bus of its own through X11, which
    // can hold the start back for seconds; a desktop session always gives its address.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return values;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return values;
    // All sent before any answer is waited for: a portal that does not answer then costs one
    // timeout, however many keys are asked.
    QList<QDBusPendingCall> calls;
    for (const PortalKey &key : keys) {
        QDBusMessage read = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
        read << QString::fromLatin1(key.group) << QString::fromLatin1(key.key);
        // A portal that is not running is not started for this: the answer then comes at once, as
        // an error, and the other sources speak.
        read.setAutoStartService(false);
        calls << bus.asyncCall(read, int(timeout.count()));
    }
    for (qsizetype i = 0; i < calls.size(); ++i) {
        calls[i].waitForFinished();
        const QDBusMessage reply = calls[i].reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        // Read answers with the value in a variant, which some portals wrap in a second one.
        QVariant value = reply.arguments().constFirst();
        while (value.userType() == qMetaTypeId<QDBusVariant>())
            value = qvariant_cast<QDBusVariant>(value).variant();
        values[i] = value;
    }
    return values;
}

std::optional<bool> portalAnimationsEnabled(std::chrono::milliseconds timeout) {
    const std::optional<QVariant> value =
        portalSettings({{"org.gnome.desktop.interface", "enable-animations"}}, timeout).constFirst();
    if (!value || value->userType() != QMetaType::Bool)
        return std::nullopt;
    return value->toBool();
}

} // namespace quillora::detail
