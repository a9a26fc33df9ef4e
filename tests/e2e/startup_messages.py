#!/usr/bin/env python3
"""Listens on the X root window for startup notification messages, as a desktop's task bar does,
and prints each whole message on a line of its own as it arrives. Prints "listening" first.

Usage: startup_messages.py   (DISPLAY names the X server; runs until it is killed)
"""
import sys

from Xlib import X, display


def main() -> int:
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.PropertyChangeMask)
    begin = screen.intern_atom("_NET_STARTUP_INFO_BEGIN")
    more = screen.intern_atom("_NET_STARTUP_INFO")
    screen.sync()
    print("listening", flush=True)
    pieces = {}
    while True:
        event = screen.next_event()
        if event.type != X.ClientMessage or event.client_type not in (begin, more):
            continue
        window = event.window.id
        if event.client_type == begin:
            pieces[window] = b""
        elif window not in pieces:
            continue
        _, data = event.data
        pieces[window] += bytes(data)
        if b"\0" in pieces[window]:
            message = pieces.pop(window).split(b"\0", 1)[0]
            print(message.decode("utf-8", "replace"), flush=True)


sys.exit(main())
