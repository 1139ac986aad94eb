#!/usr/bin/env bash
# The browser build: build-web/ with Debian's Emscripten (the page in build-web/site, its zip, and
# the engine and drawing unit tests as WebAssembly). CTest then runs the tests labelled "web" from
# build/: the unit tests under Node.js, the page in headless Chromium.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
. tools/emscripten.sh

emcmake_configure build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j"$(nproc)"

# What a visitor downloads, compressed as a server sends it, beside the pictures.
for file in build-web/site/ravinelle.js build-web/site/ravinelle.wasm build-web/site/index.html; do
    echo "web: $(basename "$file") $(stat -c %s "$file") bytes, $(gzip -9c "$file" | wc -c) compressed"
done
