#!/usr/bin/env python3
"""A stand-in window manager that speaks the desktop's window-manager conventions (EWMH) only as far
as a program's requests for the focus and for attention go. It takes over the root window as a
window manager does, says it supports _NET_ACTIVE_WINDOW and _NET_WM_STATE_DEMANDS_ATTENTION, maps
and places the windows it is asked to, and keeps the keyboard focus on a window of its own, as when
the user works in another program. It grants no request, so what a program asks for is all there
is to see, and it prints every request on a line of its own as it arrives (window ids in decimal,
as xdotool prints them):

  active WINDOW SOURCE TIME      _NET_ACTIVE_WINDOW (SOURCE 1 is an application)
  state add WINDOW ATOM [ATOM]   _NET_WM_STATE (also "remove" and "toggle")
  startup MESSAGE                a whole startup-notification message

Prints "managing WINDOW" first, with the id of its own focused window.

Usage: ewmh_manager.py   (DISPLAY names the X server; runs until it is killed)
"""
import sys

from Xlib import X, Xatom, display

from startup_info import StartupMessages


def main() -> int:
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(
        event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask | X.PropertyChangeMask
    )
    atom = screen.intern_atom
    supported = [
        atom(name)
        for name in (
            "_NET_SUPPORTED",
            "_NET_SUPPORTING_WM_CHECK",
            "_NET_ACTIVE_WINDOW",
            "_NET_WM_STATE",
            "_NET_WM_STATE_DEMANDS_ATTENTION",
        )
    ]
    check = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent, override_redirect=True)
    check.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    check.change_property(atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, b"ewmh_manager")
    root.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [check.id])
    root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, supported)

    # The program the user works in: mapped directly (a window manager's own requests are not
    # redirected to it) and given the focus.
    other = root.create_window(0, 0, 200, 100, 0, X.CopyFromParent)
    other.map()
    other.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)
    root.change_property(atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW, 32, [other.id])
    screen.sync()
    print(f"managing {other.id}", flush=True)

    active = atom("_NET_ACTIVE_WINDOW")
    state = atom("_NET_WM_STATE")
    startup = StartupMessages(screen)
    actions = {0: "remove", 1: "add", 2: "toggle"}
    while True:
        event = screen.next_event()
        if event.type == X.MapRequest:
            event.window.map()
        elif event.type == X.ConfigureRequest:
            fields = {
                name: getattr(event, name)
                for bit, name in (
                    (X.CWX, "x"),
                    (X.CWY, "y"),
                    (X.CWWidth, "width"),
                    (X.CWHeight, "height"),
                    (X.CWBorderWidth, "border_width"),
                )
                if event.value_mask & bit
            }
            if fields:
                event.window.configure(**fields)
        elif event.type == X.ClientMessage:
            _, data = event.data
            if event.client_type == active:
                print(f"active {event.window.id} {data[0]} {data[1]}", flush=True)
            elif event.client_type == state:
                names = [screen.get_atom_name(a) for a in data[1:3] if a]
                print(f"state {actions.get(data[0], data[0])} {event.window.id} {' '.join(names)}", flush=True)
            elif (message := startup.take(event)) is not None:
                print("startup " + message, flush=True)


sys.exit(main())
