"""The tool windows' layout on start after start, on a busy machine, under a
window manager or without one: the real program started again and again from
one stored layout and from none, its windows found through the accessibility
bus, closed with Alt+X each time.

Every start from the stored layout shows exactly the stored places (the
Settings window hidden, as stored) and stores them again unchanged. Every
start from none tiles the client area the frame settled on, all starts alike,
and stores what it showed. The client area lies between the menu bar and the
status line.

Usage: dbus-run-session -- python3 tool_window_layout_test.py PROGRAM
           LSAN_SUPPRESSIONS [--window-manager none|openbox] [--starts N]
on a display of the test's own.
"""
import argparse
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import time

import dogtail.config

dogtail.config.config.checkForA11y = False
dogtail.config.config.searchShowingOnly = False
from dogtail import predicate, tree  # noqa: E402 (after the configuration)

TITLE = "Bexil Programmer Demo"
# Config prefix, caption and tile of each of the 24LC02's tool windows.
WINDOWS = [("Action", "Action"), ("Help", "Device Hint"), ("Log", "Log"), ("Settings", "Settings"),
           ("Mem0", "Data")]
STORED = {
    "Action": (500, 10, 300, 120),
    "Help": (620, 200, 380, 330),
    "Log": (-30, 430, 700, 150),
    "Settings": (60, 60, 260, 200),
    "Mem0": (8, 140, 450, 280),
}
HIDDEN = {"Settings"}
KEYS = ("PositionX", "PositionY", "Width", "Height")


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def tile(prefix, width, height):
    """Where a window goes on a first start in a client area of this size."""
    w, h = width, height
    return {
        "Action": (w // 3 + 4, 4, w // 3 - 8, h // 4 - 8),
        "Settings": (w // 3 + 4, h // 4 + 4, w // 3 - 8, h // 4 - 8),
        "Help": (2 * (w // 3) + 4, 4, w // 3 - 12, h // 2),
        "Log": (4, 3 * (h // 4) + 4, w - 12, h // 4 - 12),
        "Mem0": (4, 4, w // 3 - 8, 3 * (h // 4) - 8),
    }[prefix]


def stored_config():
    lines = ["[Main]", "Device=24LC02", "[24LC02]"]
    for prefix, place in STORED.items():
        lines += ["%s%s=%d" % (prefix, key, value) for key, value in zip(KEYS, place)]
        lines.append("%sVisible=%d" % (prefix, 0 if prefix in HIDDEN else 1))
    return "\n".join(lines) + "\n"


def wait_for(condition, what, seen=lambda: None, timeout=60.0):
    """Polls until condition() gives a true value and returns it; after the
    time-out fails, saying what seen() gives then."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            result = condition()
            if result:
                return result
        except Exception:  # the accessibility tree is still being built
            pass
        time.sleep(0.1)
    fail("timed out waiting for %s (last seen: %r)" % (what, seen()))


def run(*command):
    return subprocess.run(list(command), check=True, capture_output=True, text=True).stdout


def find(parent, name, role):
    return parent.findChild(predicate.GenericPredicate(name=name, roleName=role), retry=False)


def seen_layout(application):
    """The client area (screen rectangle), the other parts of the frame beside
    it, and each tool window's place relative to the client area, None for a
    window not shown."""
    frame = find(application, TITLE, "frame")
    windows = {prefix: find(frame, caption, "panel") for prefix, caption in WINDOWS}
    client = windows["Action"].parent
    cx, cy, cw, ch = client.extents
    places = {}
    for prefix, node in windows.items():
        if not node.showing:
            places[prefix] = None
            continue
        x, y, w, h = node.extents
        places[prefix] = (x - cx, y - cy, w, h)
    # The menu bar and the status line: the client window's siblings that show.
    beside = [tuple(n.extents) for n in client.parent.children if n is not client and n.showing]
    return (cx, cy, cw, ch), beside, places


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def stored_places(home):
    config = configparser.ConfigParser(interpolation=None)
    config.optionxform = str
    config.read(os.path.join(home, ".bexil_programmer"))
    group = config["24LC02"]
    places = {}
    for prefix, _ in WINDOWS:
        place = tuple(int(group[prefix + key]) for key in KEYS)
        places[prefix] = (place, group[prefix + "Visible"] == "1")
    return places


def start(program, environment, home, what):
    environment = dict(environment, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    process = subprocess.Popen([program], env=environment)
    application = wait_for(lambda: tree.root.application("bexil_programmer"), what + ": the program")
    return process, application


def close_with_alt_x(process, what):
    window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % TITLE).split()[0]
    run("xdotool", "windowfocus", "--sync", window)
    run("xdotool", "key", "alt+x")
    try:
        code = process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        fail(what + ": Alt+X did not end the program")
    if code != 0:
        fail("%s: the program ended with %d" % (what, code))


def one_start(program, environment, folder, index, from_stored):
    what = "start %d from %s" % (index, "the stored layout" if from_stored else "no layout")
    home = os.path.join(folder, "home-%s-%d" % ("stored" if from_stored else "none", index))
    os.makedirs(home)
    if from_stored:
        with open(os.path.join(home, ".bexil_programmer"), "w") as text:
            text.write(stored_config())
    process, application = start(program, environment, home, what)
    try:
        seen = []

        def settled():
            client, beside, places = seen_layout(application)
            if from_stored:
                wanted = {p: (None if p in HIDDEN else STORED[p]) for p, _ in WINDOWS}
            else:
                wanted = {p: tile(p, client[2], client[3]) for p, _ in WINDOWS}
            seen[:] = [client, places]
            return (client, beside, places) if places == wanted else None

        client, beside, places = wait_for(settled, what + ": the expected layout", lambda: seen)
        for other in beside:
            if overlaps(client, other):
                fail("%s: the client area %r overlaps the menu bar or status line %r" % (what, client, other))
        close_with_alt_x(process, what)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    saved = stored_places(home)
    for prefix, _ in WINDOWS:
        place, visible = saved[prefix]
        shown = places[prefix]
        expected = STORED[prefix] if shown is None else shown
        if place != expected or visible != (shown is not None):
            fail("%s: %s stored as %r visible=%s, shown as %r" % (what, prefix, place, visible, shown))
    return client[2:], places


def start_window_manager(name):
    if not shutil.which(name):
        fail(name + " is not installed (scripts/deps.txt lists it)")
    manager = subprocess.Popen([name, "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), name + " running")
    return manager


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("suppressions")
    parser.add_argument("--window-manager", default="none")
    parser.add_argument("--starts", type=int, default=10)
    arguments = parser.parse_args()

    # A busy machine: every processor kept busy while the program starts.
    load = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(os.cpu_count() or 2)]
    manager = start_window_manager(arguments.window_manager) if arguments.window_manager != "none" else None
    try:
        with tempfile.TemporaryDirectory() as folder:
            bench = os.path.join(folder, "bench.ini")
            with open(bench, "w") as text:
                text.write("[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n")
            environment = dict(os.environ)
            environment.pop("NO_AT_BRIDGE", None)  # the accessibility bus is how the test finds its way
            environment.update({
                "BEXIL_BENCH": bench,
                "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % arguments.suppressions,
            })
            for from_stored in (True, False):
                layouts = set()
                for index in range(1, arguments.starts + 1):
                    area, places = one_start(arguments.program, environment, folder, index, from_stored)
                    layouts.add((area, tuple(sorted(places.items()))))
                if len(layouts) != 1:
                    fail("%d different layouts from %s: %r" % (len(layouts), "the stored layout" if from_stored
                                                               else "no layout", layouts))
    finally:
        for process in load + ([manager] if manager else []):
            process.kill()
            process.wait()
    print("passed: %d starts from the stored layout and %d from none, each alike" %
          (arguments.starts, arguments.starts))


if __name__ == "__main__":
    main()
