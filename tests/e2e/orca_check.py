#!/usr/bin/python3
"""What Orca speaks while a player drives the program by keyboard.

Run by orca.sh on a private X server and session bus. Starts Orca, then the
program (the Qt program, or the page in Chromium), presses the keys of a
player's session and checks, step by step, what Orca spoke: the opening with
the chosen skill, a skill changed by key and one picked from the drop-down
list, the XP field by its label, the level the XP comes to (on arrival, on
where-am-I and after Enter), a refused letter, the grid as a named table and
one of its rows, the rating window with a rating read by flat review, the
window menu's first item, the About box and the return of the focus. For the
Qt program it then runs through the skills in ten quick changes and walks
the grid of Mining and of Combat by a table of moves, each judged by the
cell that took the focus on the bus and by what Orca spoke, against
zenkel-cli's numbers. Prints what was spoken at each step.
Usage: orca_check.py qt path/to/zenkel path/to/zenkel-cli
       orca_check.py page path/to/index.html
"""

import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

from orca_support import FocusEvents, Orca, Step, judge, main_guard, now, report, run_steps, stop_group, wait_until

CAPTION = r"Zenkel Calculator - www\.zenkel\.example - Free \(v1\.02\)"
COMBAT = r"Combat \(Attack, Strength, Defense, Ranger\)"


def steps(front_end, cli=None):
    page = front_end == "page"
    # On the page the grid's cell cursor moves, in Orca's focus mode: from
    # the XP to level 12 (Cooking at 1500 XP) to the next level's, heard
    # with the cell's heading and level. Qt's grid moves its current row
    # itself.
    grid_row = ([Step("Down", r"^1833\.?$", r"^XP Level 13\.?$")] if page else
                [Step("Down", r"^13\.?$", r"^1833\.?$")])
    # The page's program focuses the skill list as the document finishes
    # loading; when Orca takes the focus for part of the loading, it says the
    # skill alone. The label and role are heard when the list is back from
    # its drop-down below.
    opening = [CAPTION + " dialog", r"^Skill combo box"] if not page else []
    # The About box from the window menu: its name and its text, then the
    # focused button.
    about = [r"About zenkel dialog", r"zenkel Version 1\.0"]
    # The Qt program's XP field is described by the level: heard on arrival,
    # on where-am-I (keypad Enter), and as a recalculation done there ends.
    level = (lambda text: [text]) if not page else (lambda text: [])
    # On the page a letter the XP field refuses is told by a tip, heard
    # without moving the focus.
    refusal = [Step("a", r"Unacceptable character\. You can only type a number here\.")] if page else []
    return [
        # The page goes on telling of its loading after the focus arrives.
        Step(None, *opening, "^" + COMBAT, quiet=1.0 if page else 0.5),
        Step("End", r"^Woodcutting"),
        Step("Home", "^" + COMBAT),
        Step("alt+Down"),
        Step("Down", r"^Cooking"),
        Step("Return", r"^Skill combo box", r"^Cooking"),
        Step("Tab", r"^Current XP (text|entry)", *level(r"Level: 1\.?$")),
        Step("1 5 0 0"),
        *refusal,
        # The level the recalculation found, told without moving the focus.
        Step("Return", r"Level: 11\.?$", within=None if page else 1.0),
        *([] if page else [
            Step("KP_Enter", r"^Current XP text", r"^1500\.?$", r"^Level: 11\.?$"),
            # A letter is refused and told; the field keeps what it had.
            Step("a", r"^(notification )?" + re.escape(REFUSED) + "$", within=1.0),
            Step("KP_Enter", r"^1500\.?$"),
        ]),
        Step("Tab", r"^Progress table", r"table with \d+ rows \d+ columns"),
        *grid_row,
        Step("Tab", r"^Combat Level push button"),
        Step("Return", r"Calculate Combat Levels dialog", r"^Attack (text|entry)"),
        *([Step("Tab", r"^Strength (text|entry)")] if page else rating_review(cli)),
        # Back in the main window, the player hears where the focus is, and
        # not the level found before the window opened, as if it were news.
        Step("Escape", r"^Combat Level push button", check=no_old_status),
        Step("shift+F10", r"^Move\.?$"),
        Step("Escape", r"^Combat Level push button"),
        Step("shift+F10"),
        Step("a", *about, r"^OK push button"),
        Step("Return", r"^Combat Level push button", check=no_old_status),
        *([] if page else skills_and_grids(cli)),
        # Escape on the page's main window ends the program: the page says
        # so in a region that takes the focus.
        *([Step("Escape", r"Zenkel Calculator has closed")] if page else []),
    ]


REFUSED = "Unacceptable character. You can only type a number here."


class Cli:
    """zenkel-cli, the program's numbers as the command line prints them."""

    def __init__(self, path):
        self.path = path

    def run(self, *arguments):
        return subprocess.run([self.path, *arguments], check=True, capture_output=True, text=True).stdout

    def skills(self):
        return [line.split("\t", 1)[1] for line in self.run("skills").splitlines()]

    def table(self, skill, xp):
        """The grid's headings and rows, cell by cell."""
        header, *rows = csv.reader(io.StringIO(self.run("table", skill, str(xp), "--format", "csv")))
        return header, rows


def rating_review(cli):
    """Levels typed into the rating window, recalculated by Enter, and a
    rating read back by Orca's flat review (keypad Up reads the line)."""
    close = cli.run("combat", "40", "50", "1", "1", "1", "1", "1").splitlines()[0]
    return [
        Step("4 0", r"^0$"),
        Step("Tab", r"^Strength (text|entry)"),
        Step("5 0 Return"),
        Step("Tab Tab Tab Tab Tab Tab", r"^Close combat rating"),
        Step("KP_Up", re.escape(close)),
    ]


def grid_move(keys, header, rows, row, column, whole_row=True):
    """A move of the grid's current cell to (row, column), or with row None
    to a row further down. The cell that takes the focus on the accessibility
    bus must be that cell, named by zenkel-cli's text for it, and Orca must
    speak it: the row's cells that are shown, in order, for a move between
    rows; the cell for a move within one."""

    def check(step):
        cells = [move for move in step.focus if move["role"] == "table cell"]
        if not cells:
            return ["no table cell took the focus"]
        last = cells[-1]
        want_row = row if row is not None else last.get("row")
        failures = []
        if row is None and (want_row is None or want_row <= 0):
            failures.append("the focus went to row %s, not further down" % want_row)
            return failures
        if (last.get("row"), last.get("column")) != (want_row, column):
            failures.append("the focus event names row %s column %s; the grid's current cell is row %d column %d"
                            % (last.get("row"), last.get("column"), want_row, column))
        text = rows[want_row][column]
        if last["name"] != text:
            failures.append('the focused cell is named "%s", zenkel-cli has "%s" (level %s, %s)'
                            % (last["name"], text, rows[want_row][0], header[column]))
        spoken = [line.rstrip(".") for line in step.spoken]
        if whole_row:
            run = longest_run(spoken, rows[want_row], column)
            if run < min(3, len(header)):
                failures.append("Orca did not speak the cells of level %s around %s (%s); spoken: %s"
                                % (rows[want_row][0], header[column], " ".join(rows[want_row][:8]), " | ".join(spoken)))
        elif not any(text in line for line in spoken):
            failures.append('Orca did not speak "%s" (level %s, %s); spoken: %s'
                            % (text, rows[want_row][0], header[column], " | ".join(spoken)))
        return failures

    pattern = (r"^\d+\.?$" if row is None else re.escape(rows[row][column]))
    return Step(keys, pattern, check=check)


def longest_run(spoken, row, column):
    """The most consecutive cells of `row`, including `column`, that Orca
    spoke one after another."""
    best = 0
    for start in range(len(spoken)):
        for first in range(len(row)):
            length = 0
            while (start + length < len(spoken) and first + length < len(row)
                   and spoken[start + length] == row[first + length]):
                length += 1
            if length and first <= column < first + length:
                best = max(best, length)
    return best


def no_old_status(step):
    """A window closing tells no status again: it was told when it was new."""
    return ['an old status was told again: "%s"' % text
            for text in step.spoken if re.search(r"Level: \d+", text)]


def stays(keys, row, column):
    """Keys that leave the current cell where it is: no other cell takes the focus."""

    def check(step):
        moved = [move for move in step.focus if move["role"] == "table cell"
                 and (move.get("row"), move.get("column")) != (row, column)]
        return ["the focus moved to row %s column %s" % (m.get("row"), m.get("column")) for m in moved]

    return Step(keys, check=check)


def grid_moves(header, rows):
    """The table of moves, from the grid's first cell."""
    last_row, last_column = len(rows) - 1, len(header) - 1
    assert rows[last_row][0] == "99", "the last row is level 99"
    return [
        grid_move("Down", header, rows, 1, 0),
        grid_move("Down Down Down", header, rows, 4, 0),
        grid_move("Down Down Down Down Down Down", header, rows, 10, 0),
        grid_move("ctrl+Home", header, rows, 0, 0),
        stays("Up", 0, 0),
        grid_move("Next", header, rows, None, 0),
        # Level 99 is reached, and heard once the row is back at its start.
        grid_move("ctrl+End", header, rows, last_row, last_column),
        grid_move("Home", header, rows, last_row, 0, whole_row=False),
        grid_move("ctrl+Home", header, rows, 0, 0),
        grid_move("Right", header, rows, 0, 1, whole_row=False),
        grid_move("Left", header, rows, 0, 0, whole_row=False),
    ]


def skills_and_grids(cli):
    """From the Combat Level button: back to the skill list, a quick run
    through it, then the grid's moves for Mining (six columns) and Combat
    (seventy)."""
    skills = cli.skills()
    mining_header, mining = cli.table("Mining", 1234)
    combat_header, combat = cli.table("Combat", 0)

    def only_last(step):
        # Once the skill the keys end on is heard, no other is. A busy
        # machine may hand the program some of the keys only after the last
        # was sent, and each choice is told as the program makes it; a
        # choice told after the last one would be stale news.
        last = [moment for moment, text in step.timed if text.startswith(skills[-1])]
        if not last:
            return []  # the step's own pattern says it was not heard
        since = max(last[0], step.pressed - step.started)
        after = [text for moment, text in step.timed if moment > since]
        return ['"%s" was heard after the last key' % text for text in after
                if any(text.startswith(skill) for skill in skills) and not text.startswith(skills[-1])]

    return [
        Step("shift+Tab shift+Tab shift+Tab", r"^Skill combo box"),
        # Flat review reads the chosen skill, from the line it shares with Recalc.
        Step("KP_Up", r"^Cooking Recalc$"),
        Step("Home", "^" + COMBAT, within=0.5),
        Step("Down", r"^Cooking\.?$", within=0.5),
        # Ten changes 50 ms apart: the skill they end on within a second.
        Step("Home Down Down Down Down Down Down Down Down Down Down", r"^Woodcutting", delay=50, within=1.0,
             check=only_last),
        Step("Up Up Up Up", r"^Mining"),
        # A plain move of the focus, for the times above to be read against.
        Step("Tab", r"^Current XP text", r"^1500 selected\.?$", r"^Level: 11\.?$", within=0.5),
        Step("1 2 3 4 Return", r"Level: 10\.?$", within=1.0),
        Step("Tab", r"^Progress table", r"table with %d rows %d columns" % (len(mining), len(mining_header))),
        *grid_moves(mining_header, mining),
        Step("shift+Tab shift+Tab", r"^Skill combo box"),
        Step("Home", "^" + COMBAT),
        Step("Tab", r"^Current XP text"),
        # Recalc pressed by its button, not Enter: the level is told too.
        Step("0 Tab Tab Tab", r"^Recalc push button"),
        Step("space", r"Level: 1\.?$", within=1.0),
        Step("shift+Tab shift+Tab", r"^Progress table",
             r"table with %d rows %d columns" % (len(combat), len(combat_header))),
        *grid_moves(combat_header, combat),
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
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("qt", "page") or (sys.argv[1] == "qt") != (len(sys.argv) == 4):
        print(__doc__)
        return 2
    front_end, target = sys.argv[1], sys.argv[2]
    cli = Cli(sys.argv[3]) if front_end == "qt" else None
    with tempfile.TemporaryDirectory(prefix="zenkel-orca.") as work:
        for folder in ("config", "data", "cache"):
            os.makedirs(os.path.join(work, folder))
        # What Orca and the browser keep stays in the scratch folder.
        os.environ.update(XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_DATA_HOME=os.path.join(work, "data"),
                          XDG_CACHE_HOME=os.path.join(work, "cache"))
        orca = Orca(work)
        program = focus = None
        try:
            orca.start()
            focus = FocusEvents(work)
            session = steps(front_end, cli)
            session[0].started = now()
            program = start(front_end, target, work)
            wait_until("the main window", lambda: program.window("^Zenkel Calculator"), 30)
            ended = run_steps(orca, session, 30)
            failures = judge(orca, session, ended, focus)
        finally:
            if program:
                program.stop()
            if focus:
                focus.stop()
            orca.stop()
            # ZENKEL_ORCA_LOG=FILE keeps Orca's whole debug log, for its
            # reasons for every event it dropped.
            if os.environ.get("ZENKEL_ORCA_LOG") and os.path.exists(orca.log_path):
                shutil.copyfile(orca.log_path, os.environ["ZENKEL_ORCA_LOG"])
        return report(failures)


if __name__ == "__main__":
    sys.exit(main_guard(run))
