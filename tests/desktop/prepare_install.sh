#!/usr/bin/env bash
# What the install tests check, made from a build folder: an install into a temporary prefix with
# a blank in its name, and the .deb (OUT/ravinelle_*.deb). The prefix is a short folder of the
# system's temporary folder, as a user's own prefix is short (the manual page names it on lines
# that cannot break); OUT/prefix names it.
#   tests/desktop/prepare_install.sh BUILD OUT     makes them
#   tests/desktop/prepare_install.sh --clean OUT   removes them again
# The install's own list of files (BUILD/install_manifest.txt), which a user uninstalls by, is
# left as it was.
set -euo pipefail
if [ "$1" = --clean ]; then
    if [ -f "$2/prefix" ]; then
        made=$(dirname "$(cat "$2/prefix")")
        case $made in
            */ravinelle-install.??????) rm -rf "$made" ;; # only the folder mktemp made
        esac
    fi
    rm -rf "$2"
    exit 0
fi
build=$(readlink -f "$1")
out=$2
manifest=$build/install_manifest.txt
"$0" --clean "$out"
mkdir -p "$out"
out=$(readlink -f "$out")
prefix="$(mktemp -d "${TMPDIR:-/tmp}/ravinelle-install.XXXXXX")/pre fix"
printf '%s\n' "$prefix" >"$out/prefix"

kept=
if [ -f "$manifest" ]; then
    cp -p "$manifest" "$out/install_manifest.txt"
    kept=1
fi
restore() {
    if [ -n "$kept" ]; then
        cp -p "$out/install_manifest.txt" "$manifest"
    else
        rm -f "$manifest"
    fi
}
trap restore EXIT
cmake --install "$build" --prefix "$prefix" >"$out/install.log" 2>&1 || {
    cat "$out/install.log" >&2
    echo "prepare_install: cmake --install failed" >&2
    exit 1
}

# cpack installs through the same rules, and writes the list too.
(cd "$build" && cpack -G DEB -B "$out/cpack") >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    echo "prepare_install: cpack -G DEB failed" >&2
    exit 1
}
mv "$out"/cpack/ravinelle_*.deb "$out"/
rm -rf "$out/cpack"
echo "prepare_install: $(cd "$out" && ls ravinelle_*.deb) and $prefix"
