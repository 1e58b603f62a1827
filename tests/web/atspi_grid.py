"""The page's grid as a screen reader reads it: through AT-SPI, from
Chromium with its accessibility bridge on, on a private session bus. The
table has its true row and column counts, and every cell, those of rows
far out of view too, reads as the native zenkel-cli prints it (Combat at
0 XP, the opening grid). Exits 77 (skipped) without python3-pyatspi.
Run inside dbus-run-session, through scripts/with-xvfb.sh.
Usage: atspi_grid.py INDEX_HTML ZENKEL_CLI
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

# The AT-SPI helpers of the desktop tests; importing them ends the test as
# skipped without python3-pyatspi.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from atspi_support import wait_for  # noqa: E402

import pyatspi  # noqa: E402

# A browser starting with its accessibility bridge takes longer than the program.
TIMEOUT = 30


def find_table(node):
    """The grid: the table named as the program names it."""
    if node is None:
        return None
    if node.getRoleName() == "table" and node.name == "Progress table":
        return node
    for i in range(node.childCount):
        found = find_table(node.getChildAtIndex(i))
        if found:
            return found
    return None


def grid_table():
    for app in pyatspi.Registry.getDesktop(0):
        table = find_table(app)
        if table:
            return table
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    page, cli = sys.argv[1], sys.argv[2]
    expected = json.loads(subprocess.run([cli, "table", "0", "0", "--format", "json"], check=True,
                                         capture_output=True, text=True).stdout)
    rows = [[column["header"] for column in expected["columns"]]] + expected["rows"]
    work = tempfile.mkdtemp(prefix="zenkel-atspi-grid.")
    browser = subprocess.Popen(
        [os.environ.get("ZENKEL_CHROMIUM", "chromium"), "--no-sandbox", "--force-renderer-accessibility",
         "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-gpu", "--password-store=basic", "--user-data-dir=" + os.path.join(work, "browser"),
         "--window-size=1100,800", "file://" + os.path.abspath(page)],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failures = []
    try:
        table = wait_for("the grid's table", grid_table, TIMEOUT)
        # Rows out of view are written right after the first frame, the table busy meanwhile.
        wait_for("the whole grid", lambda: "busy:true" not in table.getAttributes()
                 and table.queryTable().nRows == len(rows), TIMEOUT)
        cells = table.queryTable()
        counts = (cells.nRows, cells.nColumns)
        if counts != (len(rows), len(rows[0])):
            failures.append("rows and columns: %s, expected %s" % (counts, (len(rows), len(rows[0]))))
        for r, row in enumerate(rows):
            shown = [cells.getAccessibleAt(r, c).name for c in range(len(row))]
            if shown != row:
                failures.append("row %d reads %s, expected %s" % (r, shown, row))
    finally:
        browser.terminate()
        browser.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        return 1
    print("passed: %d rows of %d cells, as zenkel-cli prints them" % (len(rows), len(rows[0])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
