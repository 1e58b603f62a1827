#!/usr/bin/python3
"""The program under a real window manager (openbox, with its own settings).

Run by openbox.sh inside a private X server and session bus. Checks that
each window asks the window manager for the decorations of its template
(caption only without a system menu; a close button with one; never
minimise, maximise or resize), that Shift+F10 opens the program's window
menu while Alt+Space opens the window manager's, and that the focus returns
to the control that had it after each modal window closes. Then, with Qt's
scale factor at 3, that the main window, larger than the screen, is placed
at its top left with its caption on the screen, and that the window menu's
Move moves it by keyboard.
Usage: openbox_check.py path/to/zenkel
"""

import os
import re
import subprocess
import sys

from atspi_support import (ABOUT, MAIN, RATING, TIMEOUT, Program, check, focused, run_checks,
                           wait_for)

# The Motif window manager hints, as the X property holds them.
HINT_FUNCTIONS = 0x1
HINT_DECORATIONS = 0x2
FUNCTION_MINIMIZE = 0x8
FUNCTION_MAXIMIZE = 0x10
FUNCTION_CLOSE = 0x20
DECORATION_MENU = 0x10
DECORATION_MINIMIZE = 0x20
DECORATION_MAXIMIZE = 0x40


def xprop(window, name):
    out = subprocess.run(["xprop", "-id", window, name], capture_output=True, text=True).stdout
    return out.partition("=")[2].strip()


def motif_hints(window):
    """(flags, functions, decorations) the window asks for."""
    values = [int(value, 16) for value in xprop(window, "_MOTIF_WM_HINTS").split(",")[:3]]
    return tuple(values)


def allowed_actions(window):
    return {action.strip() for action in xprop(window, "_NET_WM_ALLOWED_ACTIONS").split(",")}


def viewable_top_level_windows():
    """The mapped children of the root window: managed frames and menus."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    ids = [line.split()[0] for line in out.splitlines() if line.strip().startswith("0x")]
    viewable = set()
    for window in ids:
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        if "IsViewable" in info:
            viewable.add(window)
    return viewable


def check_decorations(program, caption, system_menu):
    window = wait_for('the X window "%s"' % caption, lambda: program.x_window(caption))
    wait_for('openbox to manage "%s"' % caption, lambda: allowed_actions(window) != {""})
    flags, functions, decorations = motif_hints(window)
    asked = []
    if flags & HINT_FUNCTIONS:
        asked.append("functions 0x%x" % functions)
    if flags & HINT_DECORATIONS:
        asked.append("decorations 0x%x" % decorations)
    print('"%s" asks for %s; openbox allows %s' %
          (caption, ", ".join(asked), ", ".join(sorted(allowed_actions(window)))))
    check(flags & HINT_FUNCTIONS and not functions & (FUNCTION_MINIMIZE | FUNCTION_MAXIMIZE),
          '"%s" asks for no minimise or maximise function' % caption)
    check(bool(functions & FUNCTION_CLOSE) == system_menu,
          '"%s" asks for the close function %s' % (caption, "with its system menu" if system_menu else "not at all"))
    if flags & HINT_DECORATIONS:
        check(not decorations & (DECORATION_MINIMIZE | DECORATION_MAXIMIZE),
              '"%s" asks for no minimise or maximise button' % caption)
        check(bool(decorations & DECORATION_MENU) == system_menu,
              '"%s" asks for a window-menu button only with a system menu' % caption)
    else:
        check(not system_menu, '"%s" asks for its caption alone' % caption)
    actions = allowed_actions(window)
    check(not actions & {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"},
          '"%s" can be neither resized nor maximised' % caption)
    top = int(xprop(window, "_NET_FRAME_EXTENTS").split(",")[2])
    check(top > 0, '"%s" has a title bar (%d pixels)' % (caption, top))
    return window


def run(program):
    main_x = check_decorations(program, MAIN, system_menu=False)
    main = program.wait_window(MAIN)
    subprocess.run(["xdotool", "windowactivate", "--sync", main_x], check=True)
    wait_for("the skill list focused", lambda: focused(main) == "Skill")

    # Alt+Space belongs to the window manager here; Shift+F10 to the program.
    before = viewable_top_level_windows()
    program.keys("alt+space")
    opened = wait_for("a menu after Alt+Space", lambda: viewable_top_level_windows() - before)
    check(program.menu() is None, "Alt+Space opens the window manager's menu, not the program's (%s)" % " ".join(opened))
    program.keys("Escape")
    wait_for("the window manager's menu to close", lambda: not viewable_top_level_windows() - before)

    # The rating window, from the "Combat Level" button: Tab order is the
    # skill list, the XP field, the grid, the button.
    program.keys("Tab", "Tab", "Tab")
    wait_for('"Combat Level" focused', lambda: focused(main) == "Combat Level")
    program.keys("space")
    rating = program.wait_window(RATING)
    check_decorations(program, RATING, system_menu=False)
    wait_for("the Attack field focused", lambda: focused(rating) == "Attack")
    program.keys("Escape")
    wait_for("the rating window to close", lambda: program.window(RATING) is None)
    wait_for('the focus back on "Combat Level"', lambda: focused(main) == "Combat Level")
    check(True, 'the focus is back on "Combat Level" after the rating window closes')

    program.keys("shift+Tab", "shift+Tab")
    wait_for("the XP field focused", lambda: focused(main) == "Current XP")
    program.keys("shift+F10")
    menu = wait_for("the program's window menu after Shift+F10", program.menu)
    check(menu.name == "Window menu", "Shift+F10 opens the program's window menu")
    program.keys("a")
    program.wait_window(ABOUT)
    check_decorations(program, ABOUT, system_menu=True)
    program.keys("Return")
    wait_for("the About box to close", lambda: program.window(ABOUT) is None)
    wait_for("the focus back on the XP field", lambda: focused(main) == "Current XP")
    check(True, "the focus is back on the XP field after the About box closes")

    program.keys("Escape")
    status = program.process.wait(TIMEOUT)
    check(status == 0, "Escape ends the program (status %d)" % status)
    check_larger_than_the_screen(program)


def frame_origin(window):
    """The top left corner of the window manager's frame around `window`."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    left, _, top, _ = (int(n) for n in xprop(window, "_NET_FRAME_EXTENTS").split(","))
    return x - left, y - top


def width(window):
    """The width of `window` ("root" for the screen), in pixels."""
    args = ["-root"] if window == "root" else ["-id", window]
    info = subprocess.run(["xwininfo", *args], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"Width:\s+(\d+)", info).group(1))


def check_larger_than_the_screen(first):
    """At 3 times the size the main window is wider than the 1280-pixel
    screen: it opens at the screen's top left, its caption on the screen,
    and Move from the window menu moves it with the arrow keys."""
    os.environ["QT_SCALE_FACTOR"] = "3"
    program = Program(first.process.args[0])
    try:
        program.wait_window(MAIN)
        window = wait_for("the large main window", lambda: program.x_window(MAIN))
        # Without this the placement checked below is that of any window.
        check(width(window) > width("root"), "at 3 times the size the main window is wider than the screen "
              "(%d against %d pixels)" % (width(window), width("root")))
        origin = wait_for("the frame around the large window", lambda: frame_origin(window))
        check(origin == (0, 0), "a window larger than the screen opens at its top left (frame at %s)" % (origin,))
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
        program.keys("shift+F10")
        wait_for("the program's window menu", program.menu)
        program.keys("m")
        wait_for("the menu to close", lambda: program.menu() is None)
        program.keys(*["Left"] * 5, "Return")
        moved = wait_for("the window moved", lambda: frame_origin(window)[0] < origin[0] and frame_origin(window))
        check(True, "Move from the window menu moves the window by keyboard (frame at %s)" % (moved,))
        program.keys("Escape")
        program.process.wait(TIMEOUT)
    finally:
        if program.process.poll() is None:
            program.process.terminate()
            program.process.wait(TIMEOUT)


if __name__ == "__main__":
    sys.exit(run_checks(run, __doc__))
