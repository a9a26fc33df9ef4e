"""Startup-notification messages as they reach the root window: each comes in client messages of
20 bytes, the first of type _NET_STARTUP_INFO_BEGIN and the rest _NET_STARTUP_INFO, and ends with
a null byte."""


class StartupMessages:
    def __init__(self, screen):
        self.begin = screen.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = screen.intern_atom("_NET_STARTUP_INFO")
        self.pieces = {}

    def take(self, event):
        """The whole message that this client message completes, if it does; else None."""
        if event.client_type not in (self.begin, self.more):
            return None
        window = event.window.id
        if event.client_type == self.begin:
            self.pieces[window] = b""
        elif window not in self.pieces:
            return None
        _, data = event.data
        self.pieces[window] += bytes(data)
        if b"\0" not in self.pieces[window]:
            return None
        return self.pieces.pop(window).split(b"\0", 1)[0].decode("utf-8", "replace")
