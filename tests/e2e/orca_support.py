"""A screen reader in the loop: Orca on a private session bus, its debug log
read for what it speaks, and keys sent as a user presses them.

Orca writes its debug log through a buffer, so lines reach the file seconds
late. Each spoken line carries the time Orca spoke it; a step owns the lines
spoken from its key press until the next step's, and the log is read only at
the end, once a line newer than the last step is in the file.
"""

import datetime
import json
import os
import re
import signal
import subprocess
import sys
import time

from gi.repository import Gio, GLib

# A spoken line: "HH:MM:SS.micro - SPEECH OUTPUT: 'text'", then perhaps the
# voice and the voice's settings.
SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(?:voice=\S+\s*)?(?:\{.*\})?$")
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
    match a line spoken before the next step."""

    def __init__(self, keys, *expected, settle=1.2):
        self.keys = keys
        self.expected = [re.compile(pattern) for pattern in expected]
        self.settle = settle
        self.started = None
        self.spoken = []


class Orca:
    def __init__(self, work):
        self.work = work
        self.log_path = os.path.join(work, "orca-debug.log")
        self.process = None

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
        self.process = subprocess.Popen(
            ["orca", "--debug-file", self.log_path, "-u", prefs],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "orca.err"), "w"),
            start_new_session=True)
        wait_until("Orca listening on the accessibility bus", self.listening, 30)
        # Orca registers its listeners before it has finished starting: with
        # half a second here, one run in about a dozen did not hear the
        # program open.
        time.sleep(1.5)

    def listening(self):
        if self.process.poll() is not None:
            with open(os.path.join(self.work, "orca.err")) as errors:
                raise AssertionError("Orca ended at start (status %d): %s" % (self.process.returncode, errors.read()))
        return any(event.startswith("Object:StateChanged") for event in registered_events())

    def stamps(self):
        try:
            with open(self.log_path, errors="replace") as log:
                return [seconds_of_day(*match.groups()) for match in map(STAMP.match, log) if match]
        except FileNotFoundError:
            return []

    def flush(self, after):
        """Makes Orca write out its buffer by giving it key presses to log,
        until a line stamped after `after` is in the file."""
        for _ in range(60):
            stamps = self.stamps()
            if stamps and stamps[-1] > after:
                return
            subprocess.run(["xdotool", "key", "shift"], check=False)
            time.sleep(0.2)
        raise AssertionError("Orca's debug log stayed behind the last step")

    def spoken(self):
        lines = []
        with open(self.log_path, errors="replace") as log:
            for line in log:
                match = SPOKEN.match(line)
                if match:
                    *stamp, text = match.groups()
                    lines.append((seconds_of_day(*stamp), text.strip()))
        return lines

    def stop(self):
        if self.process:
            stop_group(self.process)


def press(keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys.split()], check=True)


def run_steps(orca, steps, opening_wait):
    """Presses each step's keys after the opening (whose start the caller
    set); returns the time the last step ended."""
    time.sleep(opening_wait)
    for step in steps[1:]:
        step.started = now()
        press(step.keys)
        time.sleep(step.settle)
    return now()


def judge(orca, steps, ended):
    """Gives each step the lines spoken in its time; prints them; returns the
    failed expectations."""
    lines = orca.spoken()
    start = steps[0].started
    # The day may turn over during a run.
    lines = [(stamp + 86400 if stamp < start - 3600 else stamp, text) for stamp, text in lines]
    bounds = [step.started for step in steps] + [ended]
    failures = []
    for index, step in enumerate(steps):
        step.spoken = [text for stamp, text in lines if bounds[index] <= stamp < bounds[index + 1]]
        print("%-14s %s" % (step.keys or "(opening)", " | ".join(step.spoken)))
        for pattern in step.expected:
            if not any(pattern.search(text) for text in step.spoken):
                failures.append('after %s: nothing spoken matches "%s" (spoken: %s)'
                                % (step.keys or "the opening", pattern.pattern, " | ".join(step.spoken) or "nothing"))
    return failures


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
