"""A chip chosen with Device > Other Chip... (Ctrl+D) from outside the Device
menu's four shows its tool windows painted under a window manager: the real
program under openbox on a display of the test's own, on a busy machine,
driven with real keys, judged by screenshots of the frame.

The tool windows cover most of the workspace, so the frame shows at most
about half of it in the workspace colour once they are painted; windows left
unpainted leave the bare workspace. Each round starts the program on the 24LC02,
chooses another chip in the chooser and waits until the frame shows its
windows painted; a frame that stays bare fails.

Usage: python3 other_chip_paint_test.py PROGRAM LSAN_SUPPRESSIONS [--rounds N]
on a display of the test's own (xvfb-run).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Bexil Programmer Demo"
WORKSPACE = "#ABABAB"
# Chips outside the Device menu's four, each chosen by typing its name.
CHIPS = ["24LC04", "W25Q40", "93LC66C", "DS1822"]
# The share of the frame's pixels in the workspace colour above which the
# workspace shows bare: unpainted windows leave about nine tenths of the frame
# in it, painted ones at most about half (a thermometer has no Data window).
BARE = 0.7


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def run(*command, check=True):
    return subprocess.run(list(command), check=check, capture_output=True, text=True).stdout


def wait_for(condition, what, seen=lambda: None, timeout=60.0):
    """Polls until condition() gives a true value and returns it; after the
    time-out fails, saying what seen() gives then."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            result = condition()
            if result:
                return result
        except subprocess.CalledProcessError:  # the window is not there yet
            pass
        time.sleep(0.2)
    fail("timed out waiting for %s (last seen: %r)" % (what, seen()))


def window_named(title):
    found = run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title, check=False).split()
    return found[0] if found else None


def frame_geometry(window):
    """The frame's screen rectangle (x, y, width, height)."""
    values = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def bare_share(window, folder):
    """The share of the frame's pixels in the workspace colour, on the screen as it shows."""
    x, y, width, height = frame_geometry(window)
    shot = os.path.join(folder, "screen.png")
    run("import", "-window", "root", shot)
    share = run("convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-fill", "black",
                "+opaque", WORKSPACE, "-fill", "white", "-opaque", WORKSPACE, "-format", "%[fx:mean]", "info:")
    return float(share)


def one_round(program, environment, folder, chip):
    home = tempfile.mkdtemp(dir=folder)
    with open(os.path.join(home, ".bexil_programmer"), "w") as text:
        text.write("[Main]\nDevice=24LC02\n")
    process = subprocess.Popen([program], env=dict(environment, HOME=home))
    try:
        frame = wait_for(lambda: window_named(TITLE), chip + ": the frame")
        seen = []

        def painted():
            seen[:] = [bare_share(frame, folder)]
            return seen[0] < BARE

        wait_for(painted, chip + ": the 24LC02's windows painted", lambda: seen)
        # The frame has the keyboard as the window manager gave it.
        run("xdotool", "key", "ctrl+d")
        chooser = wait_for(lambda: window_named("Choose Chip"), chip + ": the chooser")
        run("xdotool", "type", "--delay", "50", chip.lower())
        run("xdotool", "key", "Return")
        wait_for(lambda: window_named("Choose Chip") is None, chip + ": the chooser closed")
        del chooser
        wait_for(painted, chip + ": its windows painted (the workspace stayed bare)", lambda: seen)
        run("xdotool", "key", "alt+x")
        try:
            code = process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            fail(chip + ": Alt+X did not end the program")
        if code != 0:
            fail("%s: the program ended with %d" % (chip, code))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("suppressions")
    parser.add_argument("--rounds", type=int, default=2)
    arguments = parser.parse_args()
    if not shutil.which("openbox"):
        fail("openbox is not installed (scripts/deps.txt lists it)")

    # A busy machine: every processor kept busy while the program runs.
    load = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(os.cpu_count() or 2)]
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), "openbox running")
        with tempfile.TemporaryDirectory() as folder:
            bench = os.path.join(folder, "bench.ini")
            with open(bench, "w") as text:
                text.write("[box 00A1B2]\nchip = 24LC02\n")
            environment = dict(os.environ)
            environment.update({
                "BEXIL_BENCH": bench,
                "NO_AT_BRIDGE": "1",
                "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % arguments.suppressions,
            })
            for _ in range(arguments.rounds):
                for chip in CHIPS:
                    one_round(arguments.program, environment, folder, chip)
    finally:
        for process in load + [manager]:
            process.kill()
            process.wait()
    print("passed: %d chips chosen %d times each, their windows painted every time" % (len(CHIPS), arguments.rounds))


if __name__ == "__main__":
    main()
