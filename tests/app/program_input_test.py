"""The programmer as a user drives it, from outside: real clicks and keys
through the X server, the windows found through the accessibility bus (where
each tool window carries its title), the chip on a bench of the test's own
and the configuration in a temporary HOME.

Click Read, click byte 0 of the Data window, type 5a, press F5, press Alt+X:
the program ends by itself and the chip holds 0x5A at address 0.

Usage: dbus-run-session -- python3 program_input_test.py PROGRAM LSAN_SUPPRESSIONS
"""
import os
import subprocess
import sys
import tempfile
import time

import dogtail.config

dogtail.config.config.checkForA11y = False
dogtail.config.config.searchShowingOnly = False
from dogtail import predicate, tree  # noqa: E402 (after the configuration)

TOOL_WINDOWS = ["Action", "Device Hint", "Log", "Settings", "Data"]


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def wait_for(condition, what, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            if condition():
                return
        except Exception:  # the accessibility tree is still being built
            pass
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def xdotool(*arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], check=True)


def click(x, y):
    xdotool("mousemove", "--sync", x, y)
    xdotool("click", 1)


def middle(node):
    x, y, width, height = node.extents
    return x + width // 2, y + height // 2


def find(parent, name, role):
    return parent.findChild(predicate.GenericPredicate(name=name, roleName=role), retry=False)


def main():
    program, suppressions = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.makedirs(home)
        bench = os.path.join(folder, "bench.ini")
        image = os.path.join(folder, "eeprom.bin")
        with open(bench, "w") as text:
            text.write("[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n")

        environment = dict(os.environ)
        environment.pop("NO_AT_BRIDGE", None)  # the accessibility bus is how the test finds its way
        environment.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "BEXIL_BENCH": bench,
            "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % suppressions,
        })
        process = subprocess.Popen([program], env=environment)
        try:
            application = None

            def started():
                nonlocal application
                application = tree.root.application("bexil_programmer")
                return all(find(application, name, "panel") for name in TOOL_WINDOWS)

            wait_for(started, "the tool windows " + ", ".join(TOOL_WINDOWS))
            log = find(find(application, "Log", "panel"), None, "text")
            data = find(application, "Data", "panel")
            editor = find(data, None, "scroll pane")

            click(*middle(find(application, "Read", "push button")))
            wait_for(lambda: "Read done." in log.text, "Read done. in the log")

            # The header line over the address column: the first digit of byte 0.
            x, y, _, _ = editor.extents
            click(x + 2, y + 2)
            xdotool("type", "--delay", 50, "5a")
            xdotool("key", "F5")
            # The write ends with its verification; keys given before that are the action's.
            wait_for(lambda: "Verification OK." in log.text, "Verification OK. in the log")
            xdotool("key", "alt+x")
            try:
                code = process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                fail("Alt+X did not end the program")
            if code != 0:
                fail("the program ended with %d" % code)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

        with open(image, "rb") as chip:
            contents = chip.read()
        if len(contents) != 256:
            fail("the chip image holds %d bytes" % len(contents))
        if contents[0] != 0x5A:
            fail("address 0 holds 0x%02X, not 0x5A" % contents[0])
        if contents[1:] != bytes([0xFF]) * 255:
            fail("bytes other than address 0 changed")
        if not os.path.exists(os.path.join(home, ".bexil_programmer")):
            fail("the configuration was not written at the end")
    print("passed")


if __name__ == "__main__":
    main()
