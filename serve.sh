#!/usr/bin/env bash
# Set-up, build the page (build-web/site), and serve it on this machine: open the address it
# prints in a browser. ./serve.sh [--port N]; Ctrl+C ends it. ./run.sh is the desktop program.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
tools/setup.sh web
. tools/emscripten.sh
emcmake_configure build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j"$(nproc)" --target site web-zip
exec python3 web/serve.py build-web/site "$@"
