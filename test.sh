#!/usr/bin/env bash
# Set-up, build, and every test: unit and window tests, the end-to-end test under Xvfb, the
# sanitizer build, short fuzz runs, and the install checks. Exits non-zero on any failure; the
# main test run comes last so that its summary closes the output.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"
tools/setup.sh test
jobs=$(nproc)

echo "== build"
cmake -S . -B build -G Ninja -DRAVINELLE_TESTS=ON >/dev/null
cmake --build build -j"$jobs"

for stage in tools/test-stages/*.sh; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    bash "$stage"
done

echo "== tests"
ctest --test-dir build --output-on-failure -j"$jobs"
