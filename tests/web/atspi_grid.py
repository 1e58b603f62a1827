"""The page's grid as a screen reader reads it: through AT-SPI, from
Chromium with its accessibility bridge on, on a private session bus. The
grid tells its whole row and column counts, and holds the rows and columns
in view, each cell under its column header and beside its row's level.
Scrolled by AT-SPI
(as a screen reader scrolls an object into view) over the whole grid,
every cell reads as the native zenkel-cli prints it (Combat at 0 XP, the
opening grid). Exits 77 (skipped) without python3-pyatspi.
Run inside dbus-run-session, through scripts/with-xvfb.sh.
Usage: atspi_grid.py INDEX_HTML ZENKEL_CLI
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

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
    if node.getRoleName() in ("table", "tree table") and node.name == "Progress table":
        return node
    for i in range(node.childCount):
        found = find_table(node.getChildAtIndex(i))
        if found:
            return found
    return None


def attributes(node):
    return dict(attribute.split(":", 1) for attribute in node.getAttributes() if ":" in attribute)


def read_cells(table, headers):
    """The cells the grid holds now, placed as a screen reader places them:
    a row by its row header (its level; the header row is row 0), a column
    by the column header the cell names (`headers`, the headings in order).
    (row, column) -> (name, cell)."""
    cells = {}
    for i in range(table.childCount):
        row = table.getChildAtIndex(i)
        if row is None or row.getRoleName() != "table row":
            continue
        children = [row.getChildAtIndex(k) for k in range(row.childCount)]
        if children and all(cell.getRoleName() == "column header" for cell in children):
            for cell in children:
                cells[(0, headers.index(cell.name))] = (cell.name, cell)
            continue
        levels = [cell.name for cell in children if cell.getRoleName() == "row header"]
        if len(levels) != 1 or not levels[0].isdigit():
            raise AssertionError("a row without one level for its header: %s" % [cell.name for cell in children])
        r = int(levels[0]) - 1
        for cell in children:
            # The row header is the level, in the grid's first column.
            if cell.getRoleName() == "row header":
                cells[(r, 0)] = (cell.name, cell)
                continue
            heads = cell.queryTableCell().get_columnHeaderCells()
            if len(heads) != 1:
                raise AssertionError("row %d: a cell with %d column headers" % (r + 1, len(heads)))
            cells[(r, headers.index(heads[0].name))] = (cell.name, cell)
    return cells


def settled_cells(table, headers):
    """The cells once the grid has settled after a scroll: the page writes
    the rows it brings into view after the scroll, and the browser passes
    the change on after that, so the grid is read until two readings a
    moment apart agree (a reading in the middle of the change may find a
    row half made, or a child gone)."""
    last = None
    for _ in range(50):
        try:
            cells = {place: name for place, (name, _) in read_cells(table, headers).items()}
        except (AssertionError, ValueError, AttributeError):
            cells = None
        if cells is not None and cells == last:
            return read_cells(table, headers)
        last = cells
        time.sleep(0.1)
    raise AssertionError("the grid did not settle after a scroll")


def document_of(node):
    while node is not None and node.getRoleName() != "document web":
        node = node.parent
    return node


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
        # The page is busy until the program has drawn its window; its grid
        # is read once it is not.
        wait_for("the page drawn", lambda: not document_of(table).getState().contains(pyatspi.STATE_BUSY)
                 and table.queryTable().nRows > 1, TIMEOUT)
        counts = (attributes(table).get("rowcount"), attributes(table).get("colcount"))
        if counts != (str(len(rows)), str(len(rows[0]))):
            failures.append("row and column counts: %s, expected %s" % (counts, (len(rows), len(rows[0]))))
        seen = {}
        for _ in range(200):
            shown = settled_cells(table, rows[0])
            seen.update(shown)
            if len(seen) == len(rows) * len(rows[0]):
                break
            # Column by column: down one band of columns, then back to the
            # top of the next. The shown cell nearest above and left of the
            # first cell not yet read goes to the top left.
            target = min(((c, r) for r in range(1, len(rows)) for c in range(len(rows[0])) if (r, c) not in seen),
                         default=None)
            if target is None:
                break
            column = max(c for _, c in shown if c <= target[0])
            row = max([r for r, c in shown if c == column and 0 < r <= target[1]] or [1])
            anchor = shown[(row, column)][1]
            anchor.queryComponent().scrollTo(pyatspi.SCROLL_TOP_LEFT)
        for (r, c), (name, _) in sorted(seen.items()):
            if r >= len(rows) or c >= len(rows[0]):
                failures.append("a cell at row %d column %d, outside the grid" % (r + 1, c + 1))
            elif name != rows[r][c]:
                failures.append("row %d column %d reads %r, expected %r" % (r + 1, c + 1, name, rows[r][c]))
        never = len(rows) * len(rows[0]) - len(seen)
        if never:
            failures.append("%d cells never read" % never)
    finally:
        browser.terminate()
        browser.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    if failures:
        return 1
    print("passed: %d rows of %d cells, each read where the grid shows it, as zenkel-cli prints them"
          % (len(rows), len(rows[0])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
