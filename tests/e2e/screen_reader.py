#!/usr/bin/env python3
"""The launcher as a screen reader meets it, over AT-SPI with a real client (libatspi).

Usage: screen_reader.py path/to/quillora. Needs an X display and a D-Bus session bus
(screen_reader.sh provides both). Starts the launcher with a launcher program that fails, reads the
accessibility tree (the window is a frame with the product's display name, the title the heading "Quillora"
read first, the logo an image named "Quillora logo", no unnamed filler anywhere), waits for the
"Click to Enter" button and its description, presses it through its AT-SPI action and listens for
the notification "Could not open the website", announced once as it shows and found showing and
visible while it does.
"""
import os
import subprocess
import sys
import tempfile
import time

from urllib.parse import urlparse

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from identity import identity  # noqa: E402
from run_launcher import launcher_command  # noqa: E402

TITLE = identity()["QUILLORA_DISPLAY_NAME"]
LOGO = "Quillora logo"
PRODUCT = "Quillora"
BUTTON = "Click to Enter"
DESCRIPTION = f"Opens {urlparse(identity()['QUILLORA_WEBSITE_URL']).hostname} in your web browser"
MESSAGE = "Could not open the website"

failures = []
heard = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def pump(seconds=0.05):
    """Lets the client's main loop deliver D-Bus replies and events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def keep_screenshot():
    """Keeps a picture of the whole screen as the failure left it, where it can be looked at after
    the run (QUILLORA_E2E_ARTIFACTS, default e2e-artifacts/ in the working folder)."""
    folder = os.environ.get("QUILLORA_E2E_ARTIFACTS", os.path.join(os.getcwd(), "e2e-artifacts"))
    os.makedirs(folder, exist_ok=True)
    shot = os.path.join(folder, time.strftime("screen_reader-%Y%m%d-%H%M%S") + f"-{os.getpid()}.png")
    taken = subprocess.run(["import", "-window", "root", shot], stderr=subprocess.DEVNULL).returncode == 0
    print("screenshot: " + (shot if taken else "none (no display to take it from)"), flush=True)


def wait_for(find, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.1)
    return None


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        yield from descendants(child, depth + 1)


def describe(node):
    try:
        return f"{node.get_role_name()} {node.get_name()!r}"
    except GLib.Error as error:
        return f"<gone: {error}>"


def launcher_frame(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == TITLE:
                    return window
        except GLib.Error:
            continue
    return None


def reading_order(frame):
    """What a reader's review meets in the frame, in order: the nodes that are showing."""
    seen = []
    for node in descendants(frame):
        if node is frame:
            continue
        try:
            if node.get_state_set().contains(Atspi.StateType.SHOWING):
                seen.append((node.get_role(), node.get_name()))
        except GLib.Error:
            continue
    return seen


def unnamed_fillers(frame):
    """The nodes that would be read as a filler or a panel with nothing to say."""
    found = []
    for node in descendants(frame):
        try:
            if node.get_role() in (Atspi.Role.FILLER, Atspi.Role.PANEL) and not node.get_name():
                found.append(describe(node))
        except GLib.Error:
            continue
    return found


def named(frame, name, role=None):
    for node in descendants(frame):
        try:
            if node.get_name() == name and (role is None or node.get_role() == role):
                return node
        except GLib.Error:
            continue
    return None


def on_event(event):
    try:
        source = event.source
        heard.append((event.type, event.detail1, source.get_role(), source.get_name()))
    except GLib.Error:
        pass


def main():
    app_path = os.path.realpath(sys.argv[1])
    # Inside the run's own folder (screen_reader.sh), which goes with the run.
    work = tempfile.mkdtemp(dir=os.environ.get("QUILLORA_RUN_ROOT"))
    launched = os.path.join(work, "launched")
    os.mkdir(os.path.join(work, "bin"))
    with open(os.path.join(work, "bin", "xdg-open"), "w") as launcher:
        launcher.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >>'{launched}'\nexit 4\n")
    os.chmod(os.path.join(work, "bin", "xdg-open"), 0o755)

    Atspi.init()
    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:showing")

    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)  # the bridge needs the X11 platform
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env["PATH"] = os.path.join(work, "bin") + os.pathsep + env.get("PATH", "")
    app = subprocess.Popen(launcher_command(app_path), env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        frame = wait_for(lambda: launcher_frame(app.pid), 60)
        if not check(frame is not None, f'the launcher shows a window named "{TITLE}" over AT-SPI'):
            return
        check(frame.get_role() == Atspi.Role.FRAME, f"the window is a frame ({describe(frame)})")

        # The splash: the turning logo and the title.
        logo = wait_for(lambda: named(frame, LOGO), 30)
        check(logo is not None and logo.get_role() == Atspi.Role.IMAGE,
              f'the splash\'s logo is an image named "{LOGO}" ({describe(logo) if logo else "none"})')
        title = named(frame, PRODUCT)
        check(title is not None and title.get_role() == Atspi.Role.HEADING,
              f'the title is a heading named "{PRODUCT}" ({describe(title) if title else "none"})')

        # The ready face, once the chime has ended the splash.
        button = wait_for(lambda: named(frame, BUTTON, Atspi.Role.PUSH_BUTTON), 90)
        if not check(button is not None, f'a push button named "{BUTTON}" appears after the splash'):
            return
        logo = named(frame, LOGO)
        check(logo is not None and logo.get_role() == Atspi.Role.IMAGE,
              f'the ready face\'s logo is an image named "{LOGO}" ({describe(logo) if logo else "none"})')
        fillers = [describe(n) for n in descendants(frame)
                   if n.get_role() == Atspi.Role.FILLER and n.get_name() in (TITLE, LOGO, PRODUCT)]
        check(not fillers, f"no named part reads as a filler ({fillers})")
        fillers = unnamed_fillers(frame)
        check(not fillers, f"no unnamed filler or panel a reader can land on ({fillers})")
        expected = [(Atspi.Role.HEADING, PRODUCT), (Atspi.Role.IMAGE, LOGO), (Atspi.Role.PUSH_BUTTON, BUTTON)]
        order = reading_order(frame)
        check(order == expected, f"the review reads the title, the logo, the button ({order})")
        description = button.get_description()
        check(description == DESCRIPTION, f'the button says what it does ("{description}")')

        names = [button.get_action_name(i) for i in range(button.get_n_actions())]
        if not check("Press" in names, f"the button offers the action Press ({names})"):
            return
        heard.clear()
        check(button.do_action(names.index("Press")), "the button is pressed through AT-SPI")

        def announcements():
            return [name for kind, shown, role, name in heard
                    if kind.startswith("object:state-changed:showing") and shown == 1
                    and role == Atspi.Role.NOTIFICATION]

        check(wait_for(lambda: MESSAGE in announcements(), 30) is not None,
              f'the notification "{MESSAGE}" is announced as it shows (heard: {heard})')
        alert = named(frame, MESSAGE, Atspi.Role.NOTIFICATION)
        states = alert.get_state_set() if alert is not None else None
        check(states is not None and states.contains(Atspi.StateType.SHOWING)
              and states.contains(Atspi.StateType.VISIBLE),
              f'the notification "{MESSAGE}" is in the window, showing and visible')
        check(alert is not None and alert.get_description() in ("", None),
              "the notification's text is its name alone, said once")
        pump(1.0)
        check(announcements() == [MESSAGE], f"the failure is announced once ({announcements()})")
        check(os.path.exists(launched) and open(launched).read().strip() != "",
              "the press handed the address to the launcher")
    finally:
        app.terminate()
        try:
            output, _ = app.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            app.kill()
            output, _ = app.communicate()
        if failures:
            keep_screenshot()
            print("--- the launcher's console\n" + output.decode(errors="replace") + "---", flush=True)


if __name__ == "__main__":
    main()
    if failures:
        print(f"FAIL: {len(failures)} check(s) failed", flush=True)
        sys.exit(1)
    print("PASS: screen reader", flush=True)
