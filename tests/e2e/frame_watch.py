#!/usr/bin/python3
"""Watches an X11 window's picture through the splash: how long one picture stayed while the logo
should turn, and when the ready face came.

Usage: frame_watch.py WINDOW_ID LIMIT_SECONDS. From now on it reads the window's picture as often
as it can (every 40 ms at most) until the ready face has held still for 1.5 s, or LIMIT_SECONDS
have passed. Prints one line "ready_after=S longest_still=L" (seconds, from the start): S is when
the ready face was first seen (empty when it never was), L the longest time between the first and
the last reading of one and the same picture before that. Only readings that found the same
picture count: a watcher that the machine's load keeps from looking for a while sees a changed
picture after the gap, not a still one. Each picture seen for more than 0.5 s is listed on
standard error with the time it was first seen. Exits 0 when the ready face came, 1 otherwise.

The ready face is told by the button's teal fill 100 px either side of its centre, as
is_button_fill in window.sh tells it: the group (logo 150, gap 20, button 56) sits centred in the
body below the 56-high bar.
"""
import sys
import time
import zlib

from Xlib import X, display


def ready_face(data, width, height):
    x, y = width // 2, 56 + (height - 56) // 2 + 85
    reds = []
    for px in (x - 100, x + 100):
        if not (0 <= px < width and 0 <= y < height):
            return False
        reds.append(data[(y * width + px) * 4 + 2])
    return all(red < 64 for red in reds)


def main():
    window_id = int(sys.argv[1], 0)
    limit = float(sys.argv[2])
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    start = time.monotonic()
    last_sum = None
    first_seen = last_seen = start
    longest_still = 0.0
    ready_at = None

    def picture_ends():
        nonlocal longest_still
        still = last_seen - first_seen
        if ready_at is None and last_sum is not None:
            longest_still = max(longest_still, still)
            if still > 0.5:
                print(f"one picture for {still:.2f} s from {first_seen - start:.2f} s", file=sys.stderr)

    while time.monotonic() - start < limit:
        geometry = window.get_geometry()
        picture = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        now = time.monotonic()
        checksum = zlib.crc32(picture.data)
        if checksum != last_sum:
            picture_ends()
            last_sum, first_seen = checksum, now
            if ready_at is None and ready_face(picture.data, geometry.width, geometry.height):
                ready_at = now
        last_seen = now
        if ready_at is not None and now - first_seen > 1.5:
            break
        time.sleep(max(0.0, 0.04 - (time.monotonic() - now)))
    picture_ends()
    ready = "" if ready_at is None else f"{ready_at - start:.2f}"
    print(f"ready_after={ready} longest_still={longest_still:.2f}")
    return 0 if ready_at is not None else 1


if __name__ == "__main__":
    sys.exit(main())
