#!/usr/bin/env python3
"""Reads sway's tree (swaymsg -t get_tree) on stdin and prints one line for the window whose
process is PID: its app_id, whether it has the focus, whether it is urgent and its tile (x y width
height, in the output's logical pixels). Prints nothing when there is no such window.

Usage: swaymsg -t get_tree | sway_view.py PID"""

import json
import sys


def views(node):
    if node.get("pid") is not None:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def main():
    pid = int(sys.argv[1])
    for view in views(json.load(sys.stdin)):
        if view["pid"] == pid:
            rect = view["rect"]
            print(view.get("app_id"), str(view["focused"]).lower(), str(view["urgent"]).lower(),
                  rect["x"], rect["y"], rect["width"], rect["height"])
            return


main()
