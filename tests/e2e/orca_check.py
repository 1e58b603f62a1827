#!/usr/bin/python3
"""What Orca speaks while a player drives the program by keyboard.

Run by orca.sh on a private X server and session bus. Starts Orca, then the
program (the Qt program, or the page in Chromium), presses the keys of a
short session and checks, step by step, what Orca spoke: the opening with
the chosen skill, a skill changed by key and one picked from the drop-down
list, the XP field by its label, the grid as a named table and one of its
rows, the rating window with a field and the return of the focus, the
window menu's first item, the About box and the return of the focus.
Prints what was spoken at each step.
Usage: orca_check.py qt path/to/zenkel
       orca_check.py page path/to/index.html
"""

import os
import shutil
import subprocess
import sys
import tempfile

from orca_support import Orca, Step, judge, main_guard, now, report, run_steps, stop_group, wait_until

CAPTION = r"Zenkel Calculator - www\.zenkel\.example - Free \(v1\.02\)"
COMBAT = r"Combat \(Attack, Strength, Defense, Ranger\)"


def steps(front_end):
    page = front_end == "page"
    # On the page the grid is read as a document is, in Orca's browse mode
    # (Orca+A); Qt's grid moves its current row itself.
    grid_row = ([Step("Insert+a"), Step("Down", r"XP column header 1584")] if page else
                [Step("Down", r"^13\.?$", r"^1833\.?$")])
    # The page's program focuses the skill list as the document finishes
    # loading; when Orca takes the focus for part of the loading, it says the
    # skill alone. The label and role are heard when the list is back from
    # its drop-down below.
    opening = [CAPTION + " dialog", r"^Skill combo box"] if not page else []
    # On the page, Orca loses its place when the window menu goes, and finds
    # it again inside the About box, so it says the focused button only.
    about = [r"About zenkel dialog", r"zenkel Version 1\.0"] if not page else []
    return [
        # The page goes on telling of its loading after the focus arrives.
        Step(None, *opening, "^" + COMBAT, quiet=1.0 if page else 0.5),
        Step("End", r"^Woodcutting"),
        Step("Home", "^" + COMBAT),
        Step("alt+Down"),
        Step("Down", r"^Cooking"),
        Step("Return", r"^Skill combo box", r"^Cooking"),
        Step("Tab", r"^Current XP (text|entry)"),
        Step("1 5 0 0"),
        # The level the recalculation found, told without moving the focus.
        # Orca now and then prunes it from its queue while it still works
        # through the table events of the grid's rewrite (about one run in
        # five on the page); Enter again tells the level again, with no rewrite.
        Step("Return", *([r"Level: 11"] if page else []), again=page),
        Step("Tab", r"^Progress table", r"table with \d+ rows \d+ columns"),
        *grid_row,
        Step("Tab", r"^Combat Level push button"),
        Step("Return", r"Calculate Combat Levels dialog", r"^Attack (text|entry)"),
        Step("Tab", r"^Strength (text|entry)"),
        Step("Escape", r"^Combat Level push button"),
        Step("shift+F10", r"^Move\.?$"),
        Step("Escape", r"^Combat Level push button"),
        Step("shift+F10"),
        Step("a", *about, r"^OK push button"),
        Step("Return", r"^Combat Level push button"),
    ]


class Program:
    """The program under test, in its own process group."""

    def __init__(self, command, env, work):
        self.output = open(os.path.join(work, "program.log"), "w+")
        self.process = subprocess.Popen(command, env=env, stdout=self.output, stderr=subprocess.STDOUT,
                                        start_new_session=True)

    def window(self, caption):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", caption],
                               capture_output=True, text=True)
        if self.process.poll() is not None:
            raise AssertionError("the program ended at start (status %d)" % self.process.returncode)
        return found.stdout.split()

    def stop(self):
        stop_group(self.process)

    def log(self):
        self.output.seek(0)
        return self.output.read()


def start(front_end, target, work):
    env = dict(os.environ)
    if front_end == "qt":
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        return Program([target], env, work)
    browser = env.get("ZENKEL_CHROMIUM", "chromium")
    # Not headless: a headless browser has no accessibility bridge.
    return Program([browser, "--no-sandbox", "--force-renderer-accessibility", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--disable-gpu", "--password-store=basic", "--user-data-dir=" + os.path.join(work, "browser"),
                    "--window-position=0,0", "--window-size=1100,800",
                    "file://" + os.path.abspath(target)], env, work)


def run():
    if len(sys.argv) != 3 or sys.argv[1] not in ("qt", "page"):
        print(__doc__)
        return 2
    front_end, target = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="zenkel-orca.") as work:
        for folder in ("config", "data", "cache"):
            os.makedirs(os.path.join(work, folder))
        # What Orca and the browser keep stays in the scratch folder.
        os.environ.update(XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"),
                          XDG_CACHE_HOME=os.path.join(work, "cache"))
        orca = Orca(work)
        program = None
        try:
            orca.start()
            session = steps(front_end)
            session[0].started = now()
            program = start(front_end, target, work)
            wait_until("the main window", lambda: program.window("^Zenkel Calculator"), 30)
            ended = run_steps(orca, session, 30)
            failures = judge(orca, session, ended)
        finally:
            if program:
                program.stop()
            orca.stop()
            # ZENKEL_ORCA_LOG=FILE keeps Orca's whole debug log, for its
            # reasons for every event it dropped.
            if os.environ.get("ZENKEL_ORCA_LOG") and os.path.exists(orca.log_path):
                shutil.copyfile(orca.log_path, os.environ["ZENKEL_ORCA_LOG"])
        return report(failures)


if __name__ == "__main__":
    sys.exit(main_guard(run))
