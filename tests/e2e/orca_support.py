"""A screen reader in the loop: Orca on a private session bus, its debug log
read for what it speaks, and keys sent as a user presses them.

Orca buffers its debug log when it is a file, so lines would reach it seconds
late; it writes a line at a time to a terminal. So Orca logs to a
pseudo-terminal, read as Orca writes (and copied to a file). Each spoken line
carries the time Orca spoke it; a step owns the lines spoken from its key
press until the next step's. The next keys are pressed once the step was heard
and Orca has fallen quiet, not after a fixed time.
"""

import datetime
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
import tty

from gi.repository import Gio, GLib

# A spoken line: "HH:MM:SS.micro - SPEECH OUTPUT: 'text'", then perhaps the
# voice and the voice's settings.
# What flat review speaks carries a list of voices, "[{...}]".
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(?:voice=\S+\s*)?(?:\[?\{.*\}\]?)?$")
STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - ")


def seconds_of_day(hours, minutes, seconds):
    return int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def now():
    moment = datetime.datetime.now()
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def wait_until(what, probe, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return found.stdout.split()


def registered_events():
    """The events screen readers listen for on the accessibility bus."""
    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                              "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, 2000, None)
        bus.close_sync(None)
        return [event for _, event in reply.unpack()[0]]
    except GLib.Error:
        return []


def stop_group(process):
    """Ends `process`, started in a session of its own, and all it started:
    politely, then by force after 10 s."""
    if process.poll() is not None:
        return
    os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


class Step:
    """Keys to press (None: the program opening), and patterns that must each
    match a line spoken before the next step. `quiet` is how long Orca must
    have said nothing more before the next keys are pressed. `within`
    is the target, in seconds from the last key, for the first line each
    pattern matches: the time is printed beside it, not judged. `delay` is
    the milliseconds between the keys.
    `check(step)` judges more than patterns once the step's lines (and, with
    a FocusEvents listener, its focus moves) are known; it returns the
    failures."""

    def __init__(self, keys, *expected, quiet=0.5, within=None, check=None, delay=60):
        self.keys = keys
        self.expected = [re.compile(pattern) for pattern in expected]
        self.quiet = quiet
        self.within = within
        self.check = check
        self.delay = delay
        self.started = None
        self.pressed = None  # when the last key was sent
        self.spoken = []
        self.timed = []  # (seconds after the keys, text)
        self.focus = []  # focus moves in the step's time, as FocusEvents records them

    def heard(self, lines):
        """Whether each pattern matches a line spoken since the keys, or, for
        a step that expects nothing, anything was spoken since."""
        spoken = [text for stamp, text in lines if stamp >= self.started]
        if not self.expected:
            return bool(spoken)
        return all(any(pattern.search(text) for text in spoken) for pattern in self.expected)


class Orca:
    def __init__(self, work):
        self.work = work
        self.log_path = os.path.join(work, "orca-debug.log")
        self.process = None
        # What Orca spoke, (seconds of the day, text), as it arrives.
        self.lines = []
        self.changed = threading.Condition()
        self.registry_started = False
        # When the last spoken line and the last line of any kind arrived.
        self.last_spoken = self.last_logged = time.monotonic()
        self.reader = None
        self.terminal = None

    def start(self):
        # Orca refuses to run beside another Orca of the same user, whatever
        # its display or bus: wait for the one before to end.
        wait_until("other Orca processes of this user to end (%s)" % " ".join(other_orcas()),
                   lambda: not other_orcas(), 120)
        prefs = os.path.join(self.work, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        # Speech on, with no speech server: nothing is said aloud and no
        # synthesiser starts, yet every utterance is logged. (With speech
        # off Orca logs no messages, such as those of live regions.)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": {"speechServerFactory": "", "startingProfile": ["Default", "default"]},
                       "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                                "keybindings": {}}},
                       "pronunciations": {}, "keybindings": {}}, settings)
        # Raw, so that the lines come through as written. Orca gets a process
        # group of its own but no session, so the terminal does not become
        # its controlling one.
        master, self.terminal = os.openpty()
        tty.setraw(self.terminal)
        self.reader = threading.Thread(target=self.read, args=(master, now()), daemon=True)
        self.reader.start()
        self.process = subprocess.Popen(
            ["orca", "--debug-file", os.ttyname(self.terminal), "-u", prefs],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "orca.err"), "w"),
            process_group=0)
        # Orca registers its listeners, then logs that it starts handling
        # events: both before the program starts.
        wait_until("Orca to start handling events", self.listening, 30)

    def listening(self):
        if self.process.poll() is not None:
            with open(os.path.join(self.work, "orca.err")) as errors:
                raise AssertionError("Orca ended at start (status %d): %s" % (self.process.returncode, errors.read()))
        return self.registry_started and any(event.startswith("Object:StateChanged") for event in registered_events())

    def read(self, master, began):
        """Copies Orca's log to the file and keeps what it spoke, until Orca
        and this process have both closed the terminal."""
        with open(self.log_path, "wb") as log:
            pending = b""
            while True:
                try:
                    chunk = os.read(master, 1 << 16)
                except OSError:
                    break
                if not chunk:
                    break
                log.write(chunk)
                *complete, pending = (pending + chunk).split(b"\n")
                self.take([line.decode(errors="replace") for line in complete], began)
            self.take([pending.decode(errors="replace")], began)
        os.close(master)

    def take(self, lines, began):
        spoken = []
        for line in lines:
            if "ORCA: Starting registry" in line:
                self.registry_started = True
            match = SPOKEN.match(line)
            if match:
                *stamp, text = match.groups()
                moment = seconds_of_day(*stamp)
                # The day may turn over during a run.
                spoken.append((moment + 86400 if moment < began - 3600 else moment, text.strip()))
        with self.changed:
            self.last_logged = time.monotonic()
            if spoken:
                self.last_spoken = self.last_logged
                self.lines.extend(spoken)
            self.changed.notify_all()

    def await_step(self, step, bound):
        """Waits (at most `bound` seconds) until `step` was heard, then until
        Orca has said nothing for the step's quiet time and logged nothing
        for a fifth of a second, as when it has no event left to handle (at
        most 5 s more)."""
        deadline = time.monotonic() + bound
        with self.changed:
            while not step.heard(self.lines) and time.monotonic() < deadline:
                self.changed.wait(max(0, deadline - time.monotonic()))
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                moment = time.monotonic()
                if moment - self.last_spoken >= step.quiet and moment - self.last_logged >= 0.2:
                    break
                self.changed.wait(0.05)

    def spoken(self):
        with self.changed:
            return list(self.lines)

    def stop(self):
        if self.process:
            stop_group(self.process)
        if self.terminal is not None:
            os.close(self.terminal)
            self.terminal = None
        if self.reader:
            self.reader.join(10)


def press(keys, delay=60):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *keys.split()], check=True)


def run_steps(orca, steps, opening_wait):
    """Waits for the opening (whose start the caller set), then presses each
    step's keys and waits for it to be heard: the opening and a step that
    expects something at most `opening_wait` and 15 s, one that expects
    nothing at most 5 s. Returns the time the last step ended."""
    orca.await_step(steps[0], opening_wait)
    for step in steps[1:]:
        step.started = now()
        press(step.keys, step.delay)
        # xdotool waits its delay after every key, the last one too; the
        # last key went when the delays before it had passed.
        step.pressed = step.started + (len(step.keys.split()) - 1) * step.delay / 1000
        orca.await_step(step, 15 if step.expected else 5)
    return now()


def judge(orca, steps, ended, focus=None):
    """Gives each step the lines spoken in its time, and the focus moves;
    prints them; returns the failed expectations."""
    lines = orca.spoken()
    moves = focus.records() if focus else []
    bounds = [step.started for step in steps] + [ended]
    failures = []
    for index, step in enumerate(steps):
        step.timed = [(stamp - step.started, text) for stamp, text in lines if bounds[index] <= stamp < bounds[index + 1]]
        step.spoken = [text for _, text in step.timed]
        step.focus = [move for move in moves if bounds[index] <= move["time"] < bounds[index + 1]]
        print("%-14s %s" % (step.keys or "(opening)", " | ".join(step.spoken)))
        what = step.keys or "the opening"
        for pattern in step.expected:
            heard = [moment for moment, text in step.timed if pattern.search(text)]
            if not heard:
                failures.append('after %s: nothing spoken matches "%s" (spoken: %s)'
                                % (what, pattern.pattern, " | ".join(step.spoken) or "nothing"))
            elif step.within is not None:
                # Reported, not judged: how soon a reader speaks depends on
                # the machine, and speed is measured apart from these checks.
                print('    heard "%s" %.2f s after the last key (target %.2f s)'
                      % (pattern.pattern, heard[0] - (step.pressed - step.started), step.within))
        if step.check:
            failures.extend("after %s: %s" % (what, failure) for failure in step.check(step))
    return failures


class FocusEvents:
    """The focus moves that AT-SPI tells every reader, from atspi_focus.py
    running beside Orca on the same bus."""

    def __init__(self, work):
        self.moves = []
        self.ready = threading.Event()
        self.process = subprocess.Popen(
            [sys.executable, "-B", os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_focus.py")],
            stdout=subprocess.PIPE, stderr=open(os.path.join(work, "atspi_focus.err"), "w"), text=True,
            process_group=0)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        if not self.ready.wait(30):
            raise AssertionError("the focus listener did not start")

    def read(self):
        for line in self.process.stdout:
            record = json.loads(line)
            if record.get("listening"):
                self.ready.set()
            else:
                self.moves.append(record)

    def records(self):
        return list(self.moves)

    def stop(self):
        stop_group(self.process)
        self.reader.join(10)


def report(failures):
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print("passed")
    return 0


def main_guard(function):
    try:
        return function()
    except AssertionError as error:
        print("FAILED: %s" % error)
        return 1


if __name__ == "__main__":
    sys.exit(2)
