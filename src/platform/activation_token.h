#pragma once

#include <QByteArray>

namespace quillora {

// What a desktop's launcher (a dock, a menu) gives the program it starts so that its window may
// take the focus from the window in front: an xdg-activation token on Wayland, a startup
// notification id on X11. A later start has no window of its own and passes what it came with on
// to the running launcher, whose window then comes forward in its place. Both may come at once:
// launchers built on GLib, among others, set both variables to the same X11 startup id, so each is
// kept and the running launcher takes the one its own platform uses.
struct ActivationToken {
    QByteArray xdgActivation; // XDG_ACTIVATION_TOKEN; empty when there is none
    QByteArray startupId;     // DESKTOP_STARTUP_ID; empty when there is none

    friend bool operator==(const ActivationToken &, const ActivationToken &) = default;
};

// Tokens are opaque and short (a compositor's are a few dozen bytes, a startup id under a hundred):
// a peer may hand over no more than this of each, so that one request stays one small line.
inline constexpr qsizetype longestActivationToken = 255;

// One to longestActivationToken bytes of printable ASCII with no space, so that a token read back
// from the channel or put into the environment is taken for exactly what was sent.
bool isWellFormedActivationToken(const QByteArray &value);

// What this process was started with: each of XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID that is
// set and well formed. Read before the application object is made: Qt's X11 plug-in takes
// DESKTOP_STARTUP_ID out of the environment as it connects.
ActivationToken activationTokenFromEnvironment();

} // namespace quillora
