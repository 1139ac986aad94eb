#!/usr/bin/env bash
# Runs a Windows program under Wine on a private Xvfb of its own, then ends the prefix's processes,
# so that the next test starts Wine afresh on its own display: run-on-display.sh PROGRAM.exe ARGS...
set -uo pipefail
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" wine "$@"
status=$?
"$WINESERVER" -k 2>/dev/null
"$WINESERVER" -w 2>/dev/null
exit "$status"
