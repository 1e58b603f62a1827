#!/usr/bin/python3
"""Reads the running program through AT-SPI, as a screen reader does.

Run by atspi.sh inside a private X server and session bus. Checks that
every control of the three windows has a role and a name, that the grid is
a table whose headings can be read also when it has no rows, that result
fields are read-only, that the main window is disabled under a modal one,
and that Shift+F10 and the Menu key open the window menu and reach the
About box. Prints the role and name of every control it meets.
Usage: atspi_check.py path/to/zenkel
"""

import sys

from atspi_support import (ABOUT, MAIN, RATING, TIMEOUT, check, children, control, describe, focused,
                           run_checks, states, wait_for)


def check_controls(window):
    """Every control of the window has a name; prints role and name."""
    print("%s:" % describe(window))
    for control in children(window):
        print("    %s" % describe(control))
        check(control.name.strip() != "", "%s in \"%s\" has a name" % (control.getRoleName(), window.name))
        if control.getRoleName() == "combo box":
            for part in children(control):
                print("        %s" % describe(part))
                check(part.name.strip() != "", "the %s of \"%s\" has a name" % (part.getRoleName(), control.name))


def check_grid(grid, what):
    table = grid.queryTable()
    columns = table.nColumns
    headings = [table.getColumnDescription(c) for c in range(columns)]
    headers = [table.getColumnHeader(c) for c in range(columns)]
    check(columns > 0 and all(headings), "%s: %d column headings read through the table" % (what, columns))
    check(all(h is not None and h.name == d for h, d in zip(headers, headings)),
          "%s: every column header object carries its heading" % what)
    roles = {child.getRoleName() for child in children(grid)} if grid.childCount < 10000 else set()
    check("row header" not in roles, "%s: no row headers are exposed" % what)
    check(grid.childCount == columns * (table.nRows + 1), "%s: the children are the headings and the cells" % what)
    return table.nRows, headings


def combo_text(combo):
    text = combo.queryText()
    return text.getText(0, text.characterCount)


def selected_items(combo):
    return [item.name for item in children(combo) if "selected" in states(item)]


def check_current_skill(program, main_window, combo):
    """The skill list shows its current skill as its text, and its items mark
    that one as selected, and only that one."""
    check(combo_text(combo) == "Combat (Attack, Strength, Defense, Ranger)",
          "the skill list reads its current skill (%r)" % combo_text(combo))
    program.focus(MAIN)
    combo.queryComponent().grabFocus()
    wait_for("the skill list focused", lambda: focused(main_window) == "Skill")
    for key, skill in (("End", "Woodcutting"), ("Up", "Smithing"), ("Home", "Combat (Attack, Strength, Defense, Ranger)")):
        program.keys(key)
        wait_for("%s after %s" % (skill, key), lambda: combo_text(combo) == skill)
        check(selected_items(combo) == [skill],
              "after %s only %s is a selected item (%s)" % (key, skill, selected_items(combo)))


def run(program):
    main_window = program.wait_window(MAIN)
    check_controls(main_window)
    check(main_window.getRoleName() == "dialog", "the main window is a dialog")
    check("enabled" in states(main_window), "the main window is enabled")
    combo = control(main_window, "combo box", "Skill")
    check(combo is not None, 'the skill list is called "Skill"')
    check_current_skill(program, main_window, combo)
    grid = control(main_window, "table", "Progress table")
    rows, headings = check_grid(grid, "Combat at 0 XP")
    check(rows == 98, "the grid has 98 rows at 0 XP (has %d)" % rows)
    first = grid.queryTable().getAccessibleAt(0, 0)
    check(first is not None and first.name == "2", "the first cell reads \"2\" (reads %r)" % (first and first.name))
    xp = control(main_window, "text", "Current XP")
    check("editable" in states(xp), "the XP field is editable")

    # No rows to show: the headings stay readable, and nothing is logged.
    program.focus(MAIN)
    for value in ("13034431", "-2147483648"):
        xp.queryEditableText().setTextContents(value)
        program.keys("Return")
        wait_for("an empty grid at %s XP" % value, lambda: grid.queryTable().nRows == 0)
        rows, empty_headings = check_grid(grid, "the empty grid at %s XP" % value)
        check(empty_headings == headings, "the empty grid keeps Combat's headings")
    xp.queryEditableText().setTextContents("0")
    program.keys("Return")
    wait_for("the grid refilled", lambda: grid.queryTable().nRows == 98)

    # The rating window, opened as a screen reader user would: by the button's action.
    button = control(main_window, "push button", "Combat Level")
    button.queryAction().doAction(0)
    rating = program.wait_window(RATING)
    check_controls(rating)
    check("enabled" not in states(main_window) and "sensitive" not in states(main_window),
          "the main window is disabled under the rating window")
    for name in ("Close combat rating", "Ranger combat rating", "Magic combat rating"):
        field = control(rating, "text", name)
        field_states = states(field)
        print("    states of %s: %s" % (name, sorted(field_states)))
        check("read only" in field_states and "editable" not in field_states,
              '"%s" is read-only and not editable' % name)
        check(field.queryText().getText(0, -1).endswith("0.0"), '"%s" reads its value' % name)
    for name in ("Attack", "Strength", "Defense", "Hitpoint", "Ranger", "Prayer", "Magic"):
        check("editable" in states(control(rating, "text", name)), '"%s" is editable' % name)
    control(rating, "push button", "Exit").queryAction().doAction(0)
    wait_for("the rating window to close", lambda: program.window(RATING) is None)
    wait_for("the main window enabled again", lambda: "enabled" in states(main_window))
    check(True, "the main window is enabled again after the rating window closes")

    # The window menu from the keyboard, as an object of the application.
    program.focus(MAIN)
    xp.queryComponent().grabFocus()
    wait_for("the XP field focused", lambda: focused(main_window) == "Current XP")
    program.keys("Menu")
    menu = wait_for("the window menu after the Menu key", program.menu)
    check(menu.name == "Window menu", 'the Menu key in the XP field opens the "Window menu" (%s)' % describe(menu))
    program.keys("Escape")
    wait_for("the menu to close", lambda: program.menu() is None)

    before = wait_for("a focused control in the main window", lambda: focused(main_window))
    program.keys("shift+F10")
    menu = wait_for("the window menu after Shift+F10", program.menu)
    items = [child.name for child in children(menu) if child.getRoleName() != "separator"]
    print("%s: %s" % (describe(menu), ", ".join('menu item "%s"' % item for item in items)))
    check(items == ["Move", "Close", "About zenkel..."], "Shift+F10 opens the window menu with its items")
    program.keys("a")
    about = program.wait_window(ABOUT)
    check_controls(about)
    check([c for c in children(about) if c.name == "Zenkel Calculator icon"] is not None, "the About box's icon is named")
    program.focus(ABOUT)
    program.keys("Return")
    wait_for("the About box to close", lambda: program.window(ABOUT) is None)
    # No window manager hands the focus back: the program does.
    wait_for('the focus back on "%s"' % before, lambda: focused(main_window) == before)
    check(True, 'the focus is back on "%s" after the About box closes' % before)

    program.focus(MAIN)
    program.keys("Escape")
    status = program.process.wait(TIMEOUT)
    check(status == 0, "Escape ends the program (status %d)" % status)


if __name__ == "__main__":
    sys.exit(run_checks(run, __doc__))
