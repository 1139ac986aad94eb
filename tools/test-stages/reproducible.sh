#!/usr/bin/env bash
# Reproducible builds: every download of a release (tools/release.sh) is built a second time, from
# a copy of the sources in another folder and without git, and must be the same to the byte as
# the one that the other stages built (build, build-arm64, build-win64, build-web). On a
# difference, diffoscope shows which file differs and where. test.sh runs it after the stages
# that make those folders.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
folders=(build build-arm64 build-win64 build-web)

fail() {
    echo "reproducible: FAIL: $*" >&2
    exit 1
}

# The time that the builds put in their packages: the same in all four.
epoch=
for dir in "${folders[@]}"; do
    [ -f "$dir/source-date-epoch" ] || fail "$dir is not built: run ./test.sh (or its stages) first"
    [ -z "$epoch" ] || [ "$(cat "$dir/source-date-epoch")" = "$epoch" ] ||
        fail "$dir was configured for another time than ${folders[0]} ($(cat "$dir/source-date-epoch"), not $epoch): configure them again"
    epoch=$(cat "$dir/source-date-epoch")
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The sources as a checkout has them (new files not yet added among them), without git; outside
# a repository, every file but the build folders.
if [ -e .git ] && command -v git >/dev/null; then
    git ls-files -z --cached --others --exclude-standard
else
    find . \( -path './build*' -o -path ./dist \) -prune -o -type f -printf '%P\0'
fi | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
done >"$tmp/files"
mkdir "$tmp/sources"
tar -cf - --null --files-from="$tmp/files" | tar -xf - -C "$tmp/sources"

echo "reproducible: the downloads of ${folders[*]}"
tools/release.sh --collect "$tmp/first" "${folders[@]}"
echo "reproducible: built again in $tmp"
SOURCE_DATE_EPOCH=$epoch tools/release.sh --build "$tmp/sources" "$tmp/work" "$tmp/second"

status=0
for file in "$tmp"/first/*; do
    name=$(basename "$file")
    if [ ! -f "$tmp/second/$name" ]; then
        echo "reproducible: $name was not made again" >&2
        status=1
    elif cmp -s "$file" "$tmp/second/$name"; then
        echo "reproducible: $name $(stat -c %s "$file") bytes, the same"
    else
        echo "reproducible: $name differs (${folders[*]} against the second build):" >&2
        diffoscope --no-progress --text - "$file" "$tmp/second/$name" 2>&1 | head -n 80 >&2 || true
        status=1
    fi
done
((status == 0)) || fail "the downloads above differ between two builds of the same sources"
echo "reproducible: ok"
