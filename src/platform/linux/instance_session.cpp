#include "platform/local_instance.h"

namespace quillora {

QString instanceSessionKey() {
    // The runtime folder is the user's already; the login session and the display tell apart two
    // sessions of the same user (a second seat, a remote desktop, a nested or virtual display).
    return QStringLiteral("session=%1;wayland=%2;display=%3")
        .arg(qEnvironmentVariable("XDG_SESSION_ID"), qEnvironmentVariable("WAYLAND_DISPLAY"),
             qEnvironmentVariable("DISPLAY"));
}

void allowForeground(qint64) {
    // X11 and Wayland leave it to the window manager and the compositor.
}

} // namespace quillora
