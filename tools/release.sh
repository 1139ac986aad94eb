#!/usr/bin/env bash
# Makes a release: every download of the version that CMakeLists.txt's project() names, into dist/.
#   tools/release.sh
#     dist/ravinelle-VERSION.tar.gz         the sources (git archive of HEAD)
#     dist/ravinelle_VERSION_amd64.deb      the Debian packages
#     dist/ravinelle_VERSION_arm64.deb
#     dist/ravinelle-VERSION-win64.zip      the Windows program, unpacked anywhere
#     dist/ravinelle-VERSION-setup.exe      its installer
#     dist/ravinelle-web-VERSION.zip        the page, for any web server
#     dist/SHA256SUMS                       their checksums (sha256sum -c SHA256SUMS)
# Everything else is built from the source archive itself, unpacked into a temporary folder: the
# downloads are what the archive builds, without git. In a git checkout the sources must be
# committed; in an unpacked source archive, the archive is packed again from its files.
# The same sources give the same bytes, built anywhere at any time (reproducible builds): the
# packages carry the sources' time (cmake/SourceDateEpoch.cmake), never the build's.
#
# For the reproducible stage (tools/test-stages/reproducible.sh):
#   tools/release.sh --collect OUT AMD64 ARM64 WIN64 WEB   copies the built files of four build
#       folders into OUT, with the .debs made there by cpack
#   tools/release.sh --build SOURCES WORK OUT              builds the four from SOURCES in WORK
#       (four at once, sharing the cores) and collects them into OUT
set -euo pipefail
tools=$(dirname "$(readlink -f "$0")")
jobs=${RAVINELLE_JOBS:-$(nproc)}

fail() {
    echo "release: $*" >&2
    exit 1
}

# The project's version, as CMakeLists.txt says it.
version_of() {
    sed -n 's/^project(Ravinelle VERSION \([0-9][0-9.]*\) .*/\1/p' "$1/CMakeLists.txt"
}

# collect OUT AMD64 ARM64 WIN64 WEB: the downloads of four built folders, into OUT.
collect() {
    local paths dir version
    mapfile -t paths < <(realpath -m -- "$@")
    local out=${paths[0]} amd64=${paths[1]} arm64=${paths[2]} win64=${paths[3]} web=${paths[4]}
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$amd64/CMakeCache.txt")
    [ -n "$version" ] || fail "$amd64 is no configured build folder"
    mkdir -p "$out"
    for dir in "$amd64" "$arm64"; do
        rm -rf "$dir/release-deb"
        (cd "$dir" && cpack -G DEB -B "$dir/release-deb" >"$dir/release-deb.log" 2>&1) || {
            sed 's/^/  /' "$dir/release-deb.log" >&2
            fail "cpack failed in $dir"
        }
        cp "$dir"/release-deb/ravinelle_"$version"_*.deb "$out"/
    done
    cp "$win64/ravinelle-$version-win64.zip" "$win64/ravinelle-$version-setup.exe" "$out"/
    cp "$web/ravinelle-web-$version.zip" "$out"/
}

# build_one NAME SOURCES WORK CONFIGURE... -- TARGETS...: configures and builds WORK/NAME from
# SOURCES, its output in WORK/NAME.log and its exit status in WORK/NAME.status.
build_one() {
    local name=$1 sources=$2 work=$3 configure=() status=0
    shift 3
    while [ "$1" != -- ]; do
        configure+=("$1")
        shift
    done
    shift
    (
        cd "$sources"
        . tools/emscripten.sh
        if [ "$name" = web ]; then
            emcmake_configure "$work/$name" "${configure[@]}"
        else
            cmake -S . -B "$work/$name" -G Ninja "${configure[@]}" >/dev/null
        fi
        cmake --build "$work/$name" -j"$share" --target "$@"
    ) >"$work/$name.log" 2>&1 || status=$?
    echo "$status" >"$work/$name.status"
}

# build SOURCES WORK OUT: the four builds of SOURCES in WORK, at once, then collect. Only what
# the downloads hold: for the .debs, the installed files without the tests and benchmarks.
build() {
    local sources=$1 work=$2 out=$3 name failed=()
    local share=$((jobs > 4 ? jobs / 4 : 1))
    local debian=(-DRAVINELLE_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
    local windows=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release)
    mkdir -p "$work"
    build_one amd64 "$sources" "$work" "${debian[@]}" -- ravinelle icons changelog &
    build_one arm64 "$sources" "$work" --toolchain cmake/aarch64-linux-gnu.cmake "${debian[@]}" \
        -- ravinelle icons changelog &
    build_one win64 "$sources" "$work" "${windows[@]}" -- windows-packages &
    build_one web "$sources" "$work" -DCMAKE_BUILD_TYPE=Release -- web-zip &
    wait
    for name in amd64 arm64 win64 web; do
        if [ "$(cat "$work/$name.status" 2>/dev/null)" != 0 ]; then
            tail -n 40 "$work/$name.log" | sed 's/^/  /' >&2
            failed+=("$name")
        fi
    done
    ((${#failed[@]} == 0)) || fail "the build of ${failed[*]} in $work failed (output above)"
    collect "$out" "$work/amd64" "$work/arm64" "$work/win64" "$work/web"
}

case ${1:-} in
    --collect)
        (($# == 6)) || fail "usage: tools/release.sh --collect OUT AMD64 ARM64 WIN64 WEB"
        collect "${@:2}"
        exit
        ;;
    --build)
        (($# == 4)) || fail "usage: tools/release.sh --build SOURCES WORK OUT"
        build "${@:2}"
        exit
        ;;
    "") ;;
    *) fail "usage: tools/release.sh (writes dist/)" ;;
esac

cd "$tools/.."
"$tools/setup.sh" test
version=$(version_of .)
[ -n "$version" ] || fail "CMakeLists.txt names no project version"
name=ravinelle-$version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf dist
mkdir -p dist

if [ -e .git ] && command -v git >/dev/null; then
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
        fail "the checkout has changes that are not committed: a release is made of a commit"
    fi
    echo "release: $name from commit $(git rev-parse --short HEAD)"
    git archive --format=tar --prefix="$name/" HEAD | gzip -9 -n >"dist/$name.tar.gz"
else
    # An unpacked source archive: its files carry the commit's time, and are packed again as
    # git archive packs them, in order, with that time and no owner.
    epoch=$(stat -c %Y CMakeLists.txt)
    echo "release: $name from the sources in $PWD (no git)"
    find . -path ./dist -prune -o -path './build*' -prune -o -type f -print |
        sed 's|^\./||' | LC_ALL=C sort >"$work/files"
    tar --create --format=pax --no-recursion --files-from="$work/files" --transform="s|^|$name/|" \
        --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --pax-option=delete=atime,delete=ctime |
        gzip -9 -n >"dist/$name.tar.gz"
fi

tar -xzf "dist/$name.tar.gz" -C "$work"
echo "release: building the downloads from $name.tar.gz in $work"
build "$work/$name" "$work/build" dist

# Every file carries the version: in its name, and the .debs in their control.
for deb in dist/*.deb; do
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb is not of version $version"
done
(cd dist && sha256sum -- *.tar.gz *.deb *.zip *.exe >SHA256SUMS)
[ "$(wc -l <dist/SHA256SUMS)" = 6 ] || fail "dist/ does not hold the six downloads"
echo "release: dist/"
(cd dist && ls -l --time-style=+ -- * | awk '{print "  " $5 "  " $NF}')
