#!/usr/bin/env bash
# Makes a fresh private Wine prefix for one test run: wine-prefix.sh FOLDER
set -euo pipefail
prefix=$1
# No menu builder: it would write .desktop, .menu, icon and .directory files for the prefix's
# Start menu into the real home folder (~/.local/share, ~/.config/menus), during this set-up and
# at every shortcut an installer makes.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -d "$prefix" ] && "$WINESERVER" -k 2>/dev/null || true
rm -rf "$prefix"
# No display: nothing of the set-up needs a window.
env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i >/dev/null 2>&1
# The test displays have no window manager. Wine 10 waits for a window manager to confirm that a
# window it maps is shown before it unmaps it again, so there a hidden window (the help, once
# closed) would stay on the screen for ever. Unmanaged, Wine shows and hides its windows itself,
# and draws their frame and caption as Windows does, on every Wine release alike.
env -u DISPLAY -u WAYLAND_DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
    >/dev/null 2>&1
# ... and off in the prefix itself, whatever the environment of a later run says (empty: disabled).
env -u DISPLAY -u WAYLAND_DISPLAY wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe \
    /d '' /f >/dev/null 2>&1
"$WINESERVER" -w
test -d "$prefix/drive_c/windows"
grep -q '^"Managed"="N"' "$prefix/user.reg"
grep -q '^"winemenubuilder.exe"=""' "$prefix/user.reg"
