#!/usr/bin/env bash
# The page against the desktop: one command's time as WebAssembly under Node.js beside the same
# program built for this machine (bench/command_times.cpp), then the page's start-up and commands
# in Chromium, Firefox and WebKitGTK beside a bare page, and its transfer size
# (bench/page_startup.py; its --engines option passes through).
set -euo pipefail
root="$(dirname "$(readlink -f "$0")")/.."
cd "$root"
tools/setup.sh test >&2
. tools/emscripten.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target command_times >&2
emcmake_configure build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j"$(nproc)" --target command_times site >&2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp assets/Tortue*.bmp "$work"/
(cd "$work" && "$root/build/bench/command_times") >"$work/native.txt"
(cd "$work" && node --no-experimental-fetch "$root/build-web/bench/command_times.js") >"$work/wasm.txt"
echo "one command, median microseconds: native, WebAssembly under Node.js, ratio"
join "$work/native.txt" "$work/wasm.txt" | awk '{ printf "  %-10s %9.3f %9.3f %6.2f\n", $1, $2, $3, $3 / $2 }'

/usr/bin/python3 bench/page_startup.py build-web/site "$@"
