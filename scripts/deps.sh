#!/bin/sh
# Installs the Debian packages a task needs, when they are missing.
# Usage: scripts/deps.sh run|deb|test|web
set -eu

common="cmake ninja-build g++ pkg-config qt6-base-dev libxcb1-dev"
case "${1:-test}" in
    run) wanted="$common" ;;
    deb) wanted="$common dpkg-dev file" ;;
    test) wanted="$common git clang-format googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
xvfb xdotool imagemagick x11-utils python3-pyatspi at-spi2-core dbus-x11 openbox g++-mingw-w64-x86-64 wine wine64 desktop-file-utils appstream dpkg-dev file man-db \
lintian wixl msitools zip unzip orca qt6-gtk-platformtheme weston qt6-wayland adwaita-qt6 qt6ct \
firefox-esr webkit2gtk-driver gir1.2-webkit2-4.1 python3-gi" ;;
    web) wanted="cmake ninja-build" ;;
    *) echo "usage: $0 run|deb|test|web" >&2; exit 2 ;;
esac
# The WebAssembly tests and the page's: emscripten, chromium, node, and npm
# for the page's build tools (esbuild, TypeScript) and its tests' modules
# (the page is also tested in Firefox ESR and WebKitGTK, above). A node or
# npm already on the PATH, Debian's or
# not, is used as it is; only a missing command is installed.
case "${1:-test}" in
    test|web)
        wanted="$wanted emscripten chromium"
        command -v node >/dev/null 2>&1 || wanted="$wanted nodejs"
        command -v npm >/dev/null 2>&1 || wanted="$wanted npm"
        ;;
esac

# Packages installed without the packages they recommend: the screen reader
# needs no speech synthesiser or desktop to be tested.
lean="orca"

missing=""
for package in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done
[ -z "$missing" ] && exit 0

echo "Installing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    run_as_root=""
elif command -v sudo >/dev/null 2>&1; then
    run_as_root="sudo"
else
    echo "error: these Debian packages are missing and neither root nor sudo is available to install them:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$run_as_root apt-get update -q
full="" bare=""
for package in $missing; do
    case " $lean " in
        *" $package "*) bare="$bare $package" ;;
        *) full="$full $package" ;;
    esac
done
# shellcheck disable=SC2086
[ -z "$full" ] || $run_as_root apt-get install -y -q $full
# shellcheck disable=SC2086
[ -z "$bare" ] || $run_as_root apt-get install -y -q --no-install-recommends $bare
