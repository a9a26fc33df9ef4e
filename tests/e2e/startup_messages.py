#!/usr/bin/env python3
"""Listens on the X root window for startup notification messages, as a desktop's task bar does,
and prints each whole message on a line of its own as it arrives. Prints "listening" first.

Usage: startup_messages.py   (DISPLAY names the X server; runs until it is killed)
"""
import sys

from Xlib import X, display

from startup_info import StartupMessages


def main() -> int:
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.PropertyChangeMask)
    messages = StartupMessages(screen)
    screen.sync()
    print("listening", flush=True)
    while True:
        event = screen.next_event()
        if event.type == X.ClientMessage and (message := messages.take(event)) is not None:
            print(message, flush=True)


sys.exit(main())
