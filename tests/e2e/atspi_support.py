"""What the AT-SPI checks share: the program under test, read from outside
through the accessibility bus, and the reporting of checks. Without
python3-pyatspi, importing it ends the check as skipped (exit 77).
"""

import os
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("skipped: python3-pyatspi is not installed (scripts/deps.sh test installs it)")
    sys.exit(77)

MAIN = "Zenkel Calculator"
RATING = "Calculate Combat Levels"
ABOUT = "About zenkel"
TIMEOUT = 10

# Lines a healthy run may log, each by its exact text; anything else fails
# the check. Qt's xcb plugin says this on a server built without XKB, which
# the program copes with (Xvfb has XKB, so the list is empty in practice).
HARMLESS = (
    "qt.qpa.xcb: XKeyboard extension not present on the X server",
)

failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, flush=True)


def check(condition, message):
    if condition:
        print("ok: " + message, flush=True)
    else:
        fail(message)
    return condition


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            value = probe()
        except Exception:  # an object that went away mid-read
            value = None
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


class Program:
    def __init__(self, path, environment=None):
        """Starts the program; `environment` holds variables to set for it
        beyond this process's own, a value of None removing one."""
        self.log = tempfile.TemporaryFile(mode="w+")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for name, value in (environment or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.process = subprocess.Popen([path], stdout=self.log, stderr=subprocess.STDOUT, env=env)
        # A loaded machine (and, on GNOME, GTK's start as well) can keep the
        # program off the bus for several seconds.
        self.app = wait_for("the program on the accessibility bus", self.find_app, 30)

    def find_app(self):
        # With Qt's GTK platform theme on a GNOME desktop, the same process
        # also registers an empty GTK application; the program is the Qt one.
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if (app is not None and app.get_process_id() == self.process.pid
                        and app.get_toolkit_name().startswith("Qt")):
                    return app
            except Exception:  # an entry that does not answer is not the program
                continue
        return None

    def window(self, caption):
        for child in children(self.app):
            if child.name.startswith(caption) and child.getRoleName() in ("dialog", "frame", "window"):
                return child
        return None

    def wait_window(self, caption):
        return wait_for('the window "%s"' % caption, lambda: self.window(caption))

    def menu(self):
        for child in children(self.app):
            if child.getRoleName() in ("menu", "popup menu"):
                return child
        return None

    def x_window(self, caption):
        ids = subprocess.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name", caption],
            capture_output=True, text=True).stdout.split()
        return ids[0] if ids else None

    def focus(self, caption):
        window = wait_for('the X window "%s"' % caption, lambda: self.x_window(caption))
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", text], check=True)

    def output(self):
        self.log.seek(0)
        return self.log.read()


def describe(accessible):
    return "%s \"%s\"" % (accessible.getRoleName(), accessible.name)


def control(window, role, name):
    for child in children(window):
        if child.getRoleName() == role and child.name == name:
            return child
    raise AssertionError('no %s "%s" in "%s"' % (role, name, window.name))


def focused(window):
    """The name of the window's control that has the keyboard focus, or None."""
    for child in children(window):
        if "focused" in states(child):
            return child.name
    return None


def run_checks(script, usage):
    """Starts the program named on the command line and runs script(program)."""
    if len(sys.argv) != 2:
        print(usage)
        return 2
    return checked(Program(sys.argv[1]), script)


def checked(program, script):
    """Runs script(program), ends the program if it still runs, checks that it
    logged nothing but known platform notices, and reports: returns the
    exit status."""
    try:
        script(program)
    except AssertionError as error:
        fail(str(error))
    finally:
        if program.process.poll() is None:
            program.process.terminate()
            program.process.wait(TIMEOUT)

    lines = [line for line in program.output().splitlines() if line.strip()]
    noise = [line for line in lines if line not in HARMLESS]
    check(not noise, "the program logged nothing but known platform notices")
    for line in noise:
        print("    logged: " + line)
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("passed")
    return 0
