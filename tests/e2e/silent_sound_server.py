#!/usr/bin/env python3
"""A sound server that is there and never answers: it listens on a Unix socket (PulseAudio's
$XDG_RUNTIME_DIR/pulse/native), accepts every connection and keeps it open without reading or
writing a byte, as a hung server does. Runs until it is killed.

Usage: silent_sound_server.py SOCKET_PATH
"""
import os
import socket
import sys


def main():
    path = sys.argv[1]
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(64)
    held = []
    while True:
        connection, _ = server.accept()
        held.append(connection)


if __name__ == "__main__":
    main()
