#!/usr/bin/env bash
# The browser build: build-web/ with Debian's Emscripten (the page in build-web/site, its zip, and
# the engine and drawing unit tests as WebAssembly). CTest then runs the tests labelled "web" from
# build/: the unit tests under Node.js, the page in Chromium, Firefox and WebKitGTK.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
. tools/emscripten.sh

emcmake_configure build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j"$(nproc)"

# What a visitor downloads, compressed as a server sends it, beside the pictures.
for file in build-web/site/ravinelle.js build-web/site/ravinelle.wasm build-web/site/index.html; do
    echo "web: $(basename "$file") $(stat -c %s "$file") bytes, $(gzip -9c "$file" | wc -c) compressed"
done

# clang-tidy over the page's own sources (the lint stage reads build/, which does not compile
# them), as the compiler of WebAssembly sees them: Emscripten's target and its headers (its
# compatibility headers first, as em++ takes them: malloc.h's mallinfo is there). One check
# is left out here: it takes engine/Turtle.h's declaration of the one turtle for a definition only
# when it reads it for WebAssembly, and the lint stage checks that header.
. tools/llvm.sh
. tools/source-files.sh
mapfile -t sources < <(source_files 'web/*.cpp')
sysroot="$(em-config CACHE)/sysroot"
log=$(mktemp)
if "$CLANG_TIDY" -p build-web --quiet --checks=-bugprone-dynamic-static-initializers \
    --extra-arg=--target=wasm32-unknown-emscripten \
    --extra-arg=--sysroot="$sysroot" --extra-arg=-isystem"$sysroot/include/compat" \
    "${sources[@]}" >"$log" 2>&1; then
    echo "web: clang-tidy: ${#sources[@]} files of web/, nothing reported"
else
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log" >&2 || true
    rm -f "$log"
    echo "web: clang-tidy reported the findings above on web/" >&2
    exit 1
fi
rm -f "$log"
