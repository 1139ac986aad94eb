#!/usr/bin/env bash
# Set-up, build, and start Ravinelle in a working directory that holds the 37 sprite files.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
tools/setup.sh run
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target ravinelle
# Without a display Qt aborts, and Qt 6.5 and later add a hint about libxcb-cursor0 that misleads
# when the library is there: say plainly what is missing instead.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: Ravinelle is built (build/app/ravinelle), but there is no display to start it on:" \
        "DISPLAY and WAYLAND_DISPLAY are unset" >&2
    exit 1
fi
cd assets
exec ../build/app/ravinelle
