#!/usr/bin/env python3
"""Reads a screenshot of the launcher's window for the Wine end-to-end run.

Usage: screen.py SHOT.png X Y WIDTH HEIGHT
Prints shell assignments: BAR_TOP_LEFT and BAR_BOTTOM_RIGHT (the bar's colours near its corners),
BUTTON_X and BUTTON_Y (the centre of the teal button below the logo on the screen, empty when
there is none),
and MESSAGE (1 when a dark message bar covers the bottom of the window, else 0).
Uses ImageMagick's convert to read the PNG; nothing else.
"""
import subprocess
import sys


def load(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    parts = data.split(maxsplit=4)
    width, height, pixels = int(parts[1]), int(parts[2]), parts[4]
    return width, pixels


def main():
    path, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
    stride, pixels = load(path)

    def at(px, py):
        i = 3 * (py * stride + px)
        return tuple(pixels[i:i + 3])

    def near(colour, hex_rgb, tolerance):
        target = bytes.fromhex(hex_rgb)
        return all(abs(a - b) <= tolerance for a, b in zip(colour, target))

    print("BAR_TOP_LEFT=%02x%02x%02x" % at(x + 1, y + 1))
    print("BAR_BOTTOM_RIGHT=%02x%02x%02x" % at(x + w - 2, y + 54))

    # The button: the longest run of the primary teal down the window's middle, below the bar.
    centre = x + w // 2
    best, run_start, run = (0, 0), None, 0
    for py in range(y + 56, y + h):
        if near(at(centre - 60, py), "009688", 6):
            run_start = py if run == 0 else run_start
            run += 1
            best = max(best, (run, run_start))
        else:
            run = 0
    if best[0] >= 20:
        print("BUTTON_X=%d" % (centre))
        print("BUTTON_Y=%d" % (best[1] + best[0] // 2))
    else:
        print("BUTTON_X=")
        print("BUTTON_Y=")

    # The message: the dark bar across the bottom of the page.
    dark = sum(near(at(px, y + h - 10), "323232", 4) for px in range(x + w // 4, x + 3 * w // 4))
    print("MESSAGE=%d" % (1 if dark > w // 4 else 0))


main()
