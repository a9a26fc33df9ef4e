#pragma once

#include <QByteArray>

class QWindow;

namespace quillora::x11 {

// For a later start that came with startupId (DESKTOP_STARTUP_ID) and handed over to window: asks
// the window manager to activate window with the time of the user's action that the id carries
// (its "_TIME<n>" part), which a window manager that prevents focus stealing weighs, and tells
// the desktop that the start is complete (startup notification's "remove" message), so that its
// busy cursor or task-bar entry goes. Does nothing off X11.
void completeStartup(QWindow *window, const QByteArray &startupId);

// For a later start that came with no startup id: asks the window manager to mark window as
// wanting attention (_NET_WM_STATE_DEMANDS_ATTENTION), as it does with a window whose request for
// the focus it refused, so that the panel shows it. The manager withdraws it once the window has
// the focus, and ignores it while it has. Does nothing off X11.
void requestAttention(QWindow *window);

// A startup id for a program this process starts on the user's last press or key in window (as
// a desktop's menu makes one for the program it starts), to hand to it in DESKTOP_STARTUP_ID: it
// carries that action's time, with which the program's window may take the focus. Empty off X11
// or when the window has seen no press or key.
QByteArray startupIdForLaunch(QWindow *window, const QByteArray &program);

// The time of the user's action in a startup id ("..._TIME<n>"); 0 (no time) when it has none.
quint32 startupTime(const QByteArray &startupId);

// The startup notification message that ends the start with this id, quoted as the protocol asks.
QByteArray startupRemoveMessage(const QByteArray &startupId);

} // namespace quillora::x11
