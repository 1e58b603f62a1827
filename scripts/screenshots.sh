#!/bin/sh
# Writes the pictures of the three windows under docs/: the program runs on a
# private Xvfb server and is driven by X input events, as a user would.
#   docs/main-window.png    Mining at 1500 XP
#   docs/combat-window.png  the rating window after Recalc with all levels 99
#   docs/about-box.png      the About box
# Usage: scripts/screenshots.sh [build folder, default build/release]
# There is no window manager on the server, so the pictures show the windows'
# contents without a title bar.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build/release}"
program="$build/zenkel"

if [ -z "${ZENKEL_SCREENSHOT_SERVER:-}" ]; then
    if ! command -v import >/dev/null 2>&1 || ! command -v identify >/dev/null 2>&1; then
        echo "error: ImageMagick is missing; scripts/deps.sh test installs it" >&2
        exit 1
    fi
    if [ ! -x "$program" ]; then
        echo "error: no $program; build it first (cmake --build --preset release)" >&2
        exit 1
    fi
    ZENKEL_SCREENSHOT_SERVER=1 exec scripts/with-xvfb.sh "$0" "$build"
fi

mkdir -p docs

# Waits at most 10 s for a window whose name matches exactly, and prints its id.
window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# The windows take the keys as they come, and paint after; a short pause
# lets the last change reach the screen.
settle() {
    sleep 0.5
}

shoot() {
    import -window "$1" -strip "png:docs/$2"
    echo "wrote docs/$2 ($(identify -format '%wx%h' "docs/$2"))"
}

"$program" &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT

main=$(window "Zenkel Calculator - .*")
xdotool windowfocus --sync "$main"
# From the skill list: the XP field, 1500, back to the list, down to Mining.
xdotool key Tab
xdotool type 1500
# Mining's place in the list is its catalogue index, as zenkel-cli lists it.
mining=$("$(dirname "$program")/zenkel-cli" skills | awk -F '\t' '$2 == "Mining" { print $1 }')
xdotool key shift+Tab
for _ in $(seq "$mining"); do
    xdotool key Down
done
settle
shoot "$main" main-window.png

# Three Tabs reach "Combat Level"; then seven levels of 99, and four Tabs
# past the result fields reach "Recalc". With the focus on a button no text
# cursor blinks, so the picture comes out the same each time.
xdotool key Tab Tab Tab space
combat=$(window "Calculate Combat Levels")
xdotool windowfocus --sync "$combat"
xdotool type 99
for _ in 2 3 4 5 6 7; do
    xdotool key Tab
    xdotool type 99
done
xdotool key Tab Tab Tab Tab space
settle
shoot "$combat" combat-window.png
xdotool key Escape

# Alt+Space opens the system menu; its last entry, "&About zenkel...", takes "a".
xdotool windowfocus --sync "$main"
xdotool key alt+space
settle
xdotool key a
about=$(window "About zenkel")
xdotool windowfocus --sync "$about"
settle
shoot "$about" about-box.png
xdotool key Return

xdotool windowfocus --sync "$main"
xdotool key Escape
wait "$app"
trap - EXIT
