#!/usr/bin/env bash
# Set-up, build, and start Ravinelle in a working directory that holds the 37 sprite files.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
tools/setup.sh run
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target ravinelle
cd assets
exec ../build/app/ravinelle
