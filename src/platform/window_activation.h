#pragma once

#include "platform/activation_token.h"

class QWindow;

namespace quillora {

// Asks the desktop to give window the focus on behalf of the start that token came with.
// - Wayland: Qt 6.4 asks the compositor to activate a window (xdg_activation_v1) only with a
//   token in XDG_ACTIVATION_TOKEN, which it reads as it asks, or while the window has the focus
//   already; so an xdg-activation token is put there for that one request and taken out after.
//   Without one, compositors leave the window where it is, and Qt 6.4 has nothing else to offer.
// - X11: the window manager is asked as usual; with a startup id it is asked again with the time
//   of the click the id carries, and the start that the id names is completed (x11_startup.h).
//   Without one the window is also marked urgent, so that it stands out where the window manager
//   keeps the focus where it is.
// - Elsewhere (Windows), the request as usual.
void activateWindow(QWindow *window, const ActivationToken &token);

} // namespace quillora
