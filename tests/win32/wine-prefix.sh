#!/usr/bin/env bash
# Makes a fresh private Wine prefix for one test run: wine-prefix.sh FOLDER
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -d "$prefix" ] && "$WINESERVER" -k 2>/dev/null || true
rm -rf "$prefix"
# No display: nothing of the set-up needs a window.
env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >/dev/null 2>&1
"$WINESERVER" -w
test -d "$prefix/drive_c/windows"
