#pragma once

// Where a Linux desktop keeps its "no animations" setting. Each source answers whether animations
// are enabled, or nothing when it has no say (no portal, no schema, no file, no key).

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace quillora::detail {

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

// Every source above, in its order: the portal's answer when it gives one, else off when GNOME's
// key or KDE's factor says off.
bool linuxAnimationsOff();

} // namespace quillora::detail
