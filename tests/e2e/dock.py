#!/usr/bin/python3
"""A panel along one screen edge that reserves its strip, as a desktop's task bar does.

dock.py EDGE THICKNESS: EDGE is top or bottom. Prints "ready" once the panel is mapped, then
stays until killed."""
import sys
from Xlib import X, Xatom, Xutil, display

edge, thickness = sys.argv[1], int(sys.argv[2])
d = display.Display()
screen = d.screen()
width, height = screen.width_in_pixels, screen.height_in_pixels
y = 0 if edge == "top" else height - thickness
window = screen.root.create_window(0, y, width, thickness, 0, screen.root_depth, X.InputOutput,
                                   X.CopyFromParent, background_pixel=screen.black_pixel,
                                   event_mask=X.StructureNotifyMask)
atom = lambda name: d.intern_atom(name)
window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32, [atom("_NET_WM_WINDOW_TYPE_DOCK")])
# left, right, top, bottom, then the start and end of each strip along its edge
strut = [0, 0, thickness, 0, 0, 0, 0, 0, 0, width - 1, 0, 0] if edge == "top" else \
        [0, 0, 0, thickness, 0, 0, 0, 0, 0, 0, 0, width - 1]
window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32, strut)
window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, strut[:4])
# Placed by the program: without this, a window manager may place the panel where it likes.
window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition, x=0, y=y)
window.map()
d.flush()
while True:
    if d.next_event().type == X.MapNotify:
        break
print("ready", flush=True)
while True:
    d.next_event()
