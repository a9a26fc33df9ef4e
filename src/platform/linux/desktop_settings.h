#pragma once

// Where a Linux desktop keeps the settings the launcher follows: the "no animations" setting, the
// contrast theme and the text size. Each source answers, or gives nothing when it has no say (no
// portal, no schema, no file, no key).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>

namespace quillora::detail {

// One key of the desktop portal's Settings interface: its namespace (a GSettings schema's name for
// GNOME's keys) and the key.
struct PortalKey {
    const char *group;
    const char *key;
};
// The values of the desktop portal's Settings interface (its Read method) on the session bus, in
// the order of keys; nothing for a key the portal does not answer. Asked only when
// DBUS_SESSION_BUS_ADDRESS names a bus, without starting a portal that is not running. Every key is
// asked at once and all answers are waited for together, at most timeout in all.
QList<std::optional<QVariant>> portalSettings(const QList<PortalKey> &keys, std::chrono::milliseconds timeout);
// A GSettings key of a type known beforehand, when its schema and the key are installed.
std::optional<bool> gsettingsBool(const char *schema, const char *key);
std::optional<double> gsettingsDouble(const char *schema, const char *key);
// Every value of key in group of a kdeglobals file's text, in the file's order.
QList<QByteArray> kdeglobalsEntries(const QByteArray &kdeglobals, const QByteArray &group, const QByteArray &key);

// The desktop portal's Settings interface (org.gnome.desktop.interface, enable-animations) on the
// session bus. Asked only when DBUS_SESSION_BUS_ADDRESS names a bus, without starting a portal
// that is not running, and waiting at most timeout for the answer.
std::optional<bool> portalAnimationsEnabled(std::chrono::milliseconds timeout);

// GNOME's org.gnome.desktop.interface enable-animations through GSettings, when the schema is
// installed.
std::optional<bool> gnomeAnimationsEnabled();

// KDE's AnimationDurationFactor in the [KDE] group of a kdeglobals file's text: 0 turns
// animations off, any other number leaves them on.
std::optional<bool> kdeAnimationsEnabled(const QByteArray &kdeglobals);
// The user's kdeglobals: in $XDG_CONFIG_HOME when that is an absolute path, else in ~/.config.
QString kdeglobalsPath();

// Whether KDE's colour scheme, as a kdeglobals file's text names it ([General] ColorScheme), is a
// high-contrast one; nothing when the file names none.
std::optional<bool> kdeHighContrast(const QByteArray &kdeglobals);

// Every source above, in its order: the portal's answer when it gives one, else off when GNOME's
// key or KDE's factor says off.
bool linuxAnimationsOff();

} // namespace quillora::detail
