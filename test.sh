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

# The reproducible stage builds the downloads again, to compare them with those that the other
# stages' builds made: it comes after them.
stages=()
for stage in tools/test-stages/*.sh; do
    [ "$(basename "$stage")" = reproducible.sh ] || stages+=("$stage")
done
stages+=(tools/test-stages/reproducible.sh)
for stage in "${stages[@]}"; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    bash "$stage"
done

echo "== tests"
ctest --test-dir build --output-on-failure -j"$jobs"
