#!/usr/bin/env bash
# The arm64 build: cross-compiles everything into build-arm64 (cmake/aarch64-linux-gnu.cmake), runs
# its unit and window tests under qemu-aarch64 (CTest calls the emulator the toolchain names; the
# window tests on Qt's offscreen platform), then makes its .deb and checks it: built for arm64, its
# dependencies worked out from the arm64 libraries it links, and lintian (any error or warning
# fails). A test failure fails the stage after the package checks have run too.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
build=${RAVINELLE_ARM64_BUILD_DIR:-$PWD/build-arm64}
jobs=$(nproc)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "arm64: FAIL: $*" >&2
    exit 1
}

# Runs a command with its output in LOG, shown only when the command fails.
quiet() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || {
        sed 's/^/  /' "$log" >&2
        fail "$*"
    }
}

echo "arm64: build $build"
quiet "$tmp/configure.log" cmake -S . -B "$build" -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake -DRAVINELLE_TESTS=ON
quiet "$tmp/build.log" cmake --build "$build" -j"$jobs"
file -L "$build/app/ravinelle" | grep -q 'ARM aarch64' || fail "$build/app/ravinelle is not an aarch64 program"

echo "arm64: unit and window tests under qemu-aarch64"
tests_status=0
ctest --test-dir "$build" -L '^(unit|window)$' -j"$jobs" --output-on-failure >"$tmp/ctest.log" 2>&1 || tests_status=$?
if ((tests_status)); then
    grep -av '^ *Start ' "$tmp/ctest.log"
else
    sed -n '/tests passed/,$p' "$tmp/ctest.log"
fi

echo "arm64: cpack -G DEB"
rm -f "$build"/ravinelle_*.deb
(cd "$build" && quiet "$tmp/cpack.log" cpack -G DEB)
debs=("$build"/ravinelle_*.deb)
[ -f "${debs[0]}" ] && [ "${#debs[@]}" = 1 ] || fail "cpack made no single ravinelle_*.deb in $build"
deb=${debs[0]}
[[ $deb == *_arm64.deb ]] || fail "$deb is not named for arm64"
[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "$deb is for $(dpkg-deb -f "$deb" Architecture), not arm64"
dpkg-deb -x "$deb" "$tmp/deb"
file "$tmp/deb/usr/bin/ravinelle" | grep -q 'ARM aarch64.*, stripped' || fail "the packaged program is no stripped aarch64 program"

# Every library the program links must be named by an arm64 package among the dependencies (not a
# package of the machine's own architecture, nor the cross compiler's copy of the C library).
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-dejavu-core qt6-translations-l10n libc6 libqt6widgets6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "$deb does not depend on $package (Depends: $depends)"
done
readelf -d "$tmp/deb/usr/bin/ravinelle" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' >"$tmp/needed"
[ -s "$tmp/needed" ] || fail "readelf lists no library that the packaged program links"
while read -r soname; do
    owner=$(dpkg -S "*/aarch64-linux-gnu/$soname" 2>/dev/null | sed -n 's/^\([^:,]*\):arm64: .*/\1/p' | sort -u)
    [ -n "$owner" ] || fail "no installed arm64 package holds $soname, which the program links"
    [ "$(wc -l <<<"$owner")" = 1 ] || fail "several arm64 packages hold $soname: $owner"
    [[ ", $depends," == *", $owner"[\ ,]* ]] || fail "$deb does not depend on $owner, whose $soname the program links (Depends: $depends)"
done <"$tmp/needed"

echo "arm64: lintian $(basename "$deb")"
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || {
    sed 's/^/  /' "$tmp/lintian.log" >&2
    fail "lintian: errors or warnings in $deb"
}

((tests_status == 0)) || fail "tests failed under qemu-aarch64 (listed above)"
echo "arm64: ok"
