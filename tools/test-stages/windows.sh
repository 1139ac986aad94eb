#!/usr/bin/env bash
# The Windows build: cross-compiles build-win64/ with MinGW-w64 (the program, its unit tests as
# Windows programs, the zip and the installer) and checks that the program needs no DLL beyond
# Windows' own. CTest then runs the tests labelled "windows" under Wine from build/.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
dir=build-win64

cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j"$(nproc)" --target ravinelle engine_tests drawing_tests win32_tests \
    hold_file windows-packages

# Statically linked: every DLL imported must be one that Windows itself ships.
system_dlls='^(kernel32|user32|gdi32|comctl32|msimg32|msvcrt|advapi32|shell32|ole32)\.dll$'
for exe in "$dir"/win32/ravinelle.exe "$dir"/tests/{engine,drawing,win32}_tests.exe "$dir"/tests/hold_file.exe; do
    mapfile -t dlls < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    for dll in "${dlls[@]}"; do
        if ! [[ ${dll,,} =~ $system_dlls ]]; then
            echo "windows: $exe needs $dll, which Windows does not ship (link it statically)" >&2
            exit 1
        fi
    done
    echo "windows: $(basename "$exe") imports ${dlls[*]}"
done
