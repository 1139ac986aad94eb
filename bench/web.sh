#!/usr/bin/env bash
# The page against the desktop: one command's time as WebAssembly under Node.js beside the same
# program built for this machine (bench/command_times.cpp), then the page's start-up in Chromium,
# Firefox and WebKitGTK beside a bare page, its commands (their pictures read from the server
# included) and its transfer size (bench/page_startup.py; its --engines option passes through),
# beside the page of another commit built in a scratch folder: BENCH_AGAINST=<commit> (main by
# default; none to leave it out). Last, the page in Chromium behind hostile servers
# (bench/web_servers.py): huge picture files behind nginx and a server that stalls.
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

against=${BENCH_AGAINST:-main}
args=()
if [ "$against" != none ] && git rev-parse --verify -q "$against^{commit}" >/dev/null; then
    mkdir "$work/against"
    git archive "$against" | tar -x -C "$work/against"
    (cd "$work/against" && emcmake_configure build-web -DCMAKE_BUILD_TYPE=Release &&
        cmake --build build-web -j"$(nproc)" --target site) >&2
    args=(--against "$work/against/build-web/site")
    echo "the page beside $against ($(git rev-parse --short "$against"))"
fi
/usr/bin/python3 bench/page_startup.py build-web/site "${args[@]}" "$@"
/usr/bin/python3 bench/web_servers.py build-web/site
