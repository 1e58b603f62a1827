#!/usr/bin/python3
"""The program on a Wayland compositor (Weston, nested in an X server).

Run by wayland.sh. The program starts on Qt's Wayland platform plugin with
its desktop entry's name as its app id. Escape that closes the skill list's
popup closes only the popup. The window menu offers no Move, which Wayland
does not let a client start from a menu. The maximise button of the title
bar Qt draws maximises the window, and the restore button restores it, and
the program survives both. Windows and their places are read from Weston's
scene graph (weston-debug), controls through AT-SPI, keys and clicks sent
with xdotool to Weston's window.
Usage: wayland_check.py path/to/zenkel path/to/desktop-entry
"""

import os
import re
import subprocess
import sys

from atspi_support import MAIN, TIMEOUT, Program, check, checked, children, control, focused, states, wait_for

# The size of the nested compositor's output (wayland.sh).
OUTPUT = (1200, 900)
# Qt 6.4's Wayland title bar: a 3-pixel frame, a 30-pixel title bar, and
# 18-pixel buttons 5 pixels apart whose row ends 8 pixels from the right
# edge, close rightmost, maximise beside it.
FRAME = 3
TITLE_BAR = 30
BUTTON = 18
BUTTON_GAP = 5
BUTTONS_RIGHT = 8

VIEW = re.compile(r"View \d+ \(role (?P<role>[^,]+), PID (?P<pid>\d+), surface ID \d+, (?P<what>.*), 0x[0-9a-f]+\):\n"
                  r"\s+position: \((?P<x1>-?\d+), (?P<y1>-?\d+)\) -> \((?P<x2>-?\d+), (?P<y2>-?\d+)\)")
TOPLEVEL = re.compile(r"top-level window '(?P<title>.*)' of (?P<app_id>.*)")


def views(pid):
    """The program's surfaces that Weston shows: (role, description, (x1, y1, x2, y2))."""
    out = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True, timeout=TIMEOUT).stdout
    return [(m["role"], m["what"], tuple(int(m[k]) for k in ("x1", "y1", "x2", "y2")))
            for m in VIEW.finditer(out) if int(m["pid"]) == pid]


def main_view(pid):
    for role, what, box in views(pid):
        found = TOPLEVEL.fullmatch(what)
        if role == "xdg_toplevel" and found and found["title"].startswith(MAIN):
            return found["app_id"], box
    return None


def popups(pid):
    return [box for role, _, box in views(pid) if role == "xdg_popup"]


def size(box):
    return box[2] - box[0], box[3] - box[1]


def click(x, y):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


def maximise_button(box):
    """The centre of the maximise (or restore) button of a window at `box`."""
    x = box[2] - FRAME - BUTTONS_RIGHT - BUTTON - BUTTON_GAP - BUTTON // 2
    return x, box[1] + TITLE_BAR // 2


def popup_by_keys(program, keys, what, probe):
    """Opens a popup by `keys`, held until it shows, as a hand holds them:
    Weston grants a popup the keyboard only while the key that asked for it
    is the last one it has seen."""
    subprocess.run(["xdotool", "keydown", keys], check=True)
    try:
        return wait_for(what, probe)
    finally:
        subprocess.run(["xdotool", "keyup", "+".join(reversed(keys.split("+")))], check=True)


def alive(program):
    return program.process.poll() is None


def run(program, app_id):
    pid = program.process.pid
    main = program.wait_window(MAIN)
    shown_id, normal = wait_for("the main window on Weston", lambda: main_view(pid))
    check(True, "the program runs on Qt's Wayland plugin: Weston shows its main window at %s" % (normal,))
    check(shown_id == app_id, "the app id is the desktop entry's name (%r, entry %r)" % (shown_id, app_id))

    # Weston's pointer follows the X pointer's moves from where it was;
    # pushed to the corner, the two agree from then on.
    subprocess.run(["xdotool", "mousemove", "--sync", str(OUTPUT[0] - 1), str(OUTPUT[1] - 1)], check=True)
    subprocess.run(["xdotool", "mousemove", "--sync", "0", "0"], check=True)
    # The keyboard is the window's once Weston has given it focus, which
    # Qt shows as the window's being active.
    wait_for("the main window active", lambda: "active" in states(main))
    wait_for("the skill list focused", lambda: focused(main) == "Skill")

    combo = control(main, "combo box", "Skill")
    text = combo.queryText()
    popup_by_keys(program, "alt+Down", "the skill list's popup", lambda: popups(pid))
    program.keys("Escape")
    wait_for("the popup to close", lambda: not popups(pid))
    # A key handled after the Escape shows the Escape has been dealt with.
    program.keys("End")
    wait_for("Woodcutting chosen by End, or the program's end",
             lambda: not alive(program) or text.getText(0, text.characterCount) == "Woodcutting")
    check(alive(program), "Escape in the skill list's popup closes the popup, not the window (%s)" %
          ("the program runs on" if alive(program) else "the program ended, status %d" % program.process.returncode))

    menu = popup_by_keys(program, "shift+F10", "the window menu", program.menu)
    items = [item.name for item in children(menu) if item.name]
    check(items == ["Close", "About zenkel..."], "the window menu offers no Move on Wayland (%s)" % items)
    program.keys("Escape")
    wait_for("the window menu to close", lambda: program.menu() is None)
    program.keys("Home")
    wait_for("Combat chosen by Home, or the program's end",
             lambda: not alive(program) or text.getText(0, text.characterCount).startswith("Combat"))
    check(alive(program), "Escape in the window menu closes the menu, not the window")

    click(*maximise_button(normal))
    maximised = wait_for("the window maximised", lambda: (main_view(pid) or (None, None))[1] == (0, 0) + OUTPUT
                         and main_view(pid)[1])
    check(alive(program), "the window maximised to the whole output (%s) and the program runs on" % (maximised,))
    click(*maximise_button(maximised))
    restored = wait_for("the window restored",
                        lambda: size((main_view(pid) or (None, (0, 0, 0, 0)))[1]) == size(normal) and main_view(pid)[1])
    check(alive(program), "the window restored to its own size (%s) and the program runs on" % (restored,))

    wait_for("the skill list focused again", lambda: focused(main) == "Skill")
    program.keys("Escape")
    status = program.process.wait(TIMEOUT)
    check(status == 0, "Escape in the main window ends the program (status %d)" % status)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    app_id = os.path.basename(sys.argv[2]).removesuffix(".desktop")
    program = Program(sys.argv[1], {"QT_QPA_PLATFORM": None, "DISPLAY": None})
    return checked(program, lambda program: run(program, app_id))


if __name__ == "__main__":
    sys.exit(main())
