#!/usr/bin/python3
"""How soon Orca speaks the new level after Enter in the page's XP field,
with Combat chosen (the widest grid), from the time stamps of Orca's debug
log; the floor is a plain move of the focus into the XP field (Tab), timed
the same way in the same session. Each round types another XP, whose level
is new. Run on a private X server and session bus, holding the machine's
Orca lock (run_all.js does this). Prints one JSON line of results last.
Usage: orca_latency.py INDEX_HTML [ZENKEL_CLI] [ROUNDS]
"""

import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))

from orca_check import COMBAT, start  # noqa: E402
from orca_support import Orca, Step, now, run_steps, wait_until  # noqa: E402

GOAL = 2.0
XPS = [1500, 5000, 20000, 100000, 400000, 1000000, 3000000]


def level_of(cli, xp):
    if cli:
        return subprocess.run([cli, "level", str(xp)], check=True, capture_output=True, text=True).stdout.strip()
    return r"\d+"


def first_heard(step, pattern):
    """Seconds from the step's last key to the first line matching
    `pattern`, or None if none did."""
    for moment, text in step.timed:
        if re.search(pattern, text):
            return moment - (step.pressed - step.started)
    return None


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    page = sys.argv[1]
    cli = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    steps = [Step(None, "^" + COMBAT, quiet=1.0), Step("Tab", r"^Current XP")]
    timed = []
    for xp in XPS[:rounds]:
        enter = Step("Return", r"Level: %s\.?$" % level_of(cli, xp), quiet=1.0)
        tab = Step("Tab", r"^Current XP")
        timed.append((enter, tab))
        steps += [Step("ctrl+a"), Step(" ".join(str(xp))), enter, Step("shift+Tab", "^" + COMBAT), tab]
    with tempfile.TemporaryDirectory(prefix="zenkel-orca-bench.") as work:
        for folder in ("config", "data", "cache"):
            os.makedirs(os.path.join(work, folder))
        os.environ.update(XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"),
                          XDG_CACHE_HOME=os.path.join(work, "cache"))
        orca = Orca(work)
        program = None
        try:
            orca.start()
            steps[0].started = now()
            program = start("page", page, work)
            wait_until("the main window", lambda: program.window("^Zenkel Calculator"), 30)
            ended = run_steps(orca, steps, 30)
        finally:
            if program:
                program.stop()
            orca.stop()
    # Each step owns what was spoken from its keys until the next step's.
    lines = orca.spoken()
    bounds = [step.started for step in steps] + [ended]
    for index, step in enumerate(steps):
        step.timed = [(stamp - step.started, text) for stamp, text in lines if bounds[index] <= stamp < bounds[index + 1]]
        print("%-14s %s" % (step.keys or "(opening)", " | ".join(text for _, text in step.timed)))
    levels = [first_heard(enter, enter.expected[0].pattern) for enter, _ in timed]
    floors = [first_heard(tab, tab.expected[0].pattern) for _, tab in timed]
    print("new level heard after Enter (s): %s" % " ".join("never" if t is None else "%.2f" % t for t in levels))
    print("Tab to the XP field heard after Tab (s): %s" % " ".join("never" if t is None else "%.2f" % t for t in floors))
    heard = [t if t is not None else float("inf") for t in levels]
    figure = median(heard)
    floor = median([t for t in floors if t is not None]) if any(t is not None for t in floors) else None
    print(json.dumps({"level": figure if figure != float("inf") else None, "floor": floor,
                      "not_heard": sum(t is None for t in levels), "rounds": rounds, "goal": GOAL}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
