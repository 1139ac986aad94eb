#!/usr/bin/env bash
# Layout and lint, run from the checkout after build/ is built: every tracked C++ file must be as
# clang-format writes it and every shell script as shfmt writes it (tools/format.sh formats them),
# and clang-tidy (.clang-tidy) must report nothing on the files that the build compiles, read with
# the build's compile_commands.json. The fuzz targets are linted when build-fuzz/ exists.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
. tools/llvm.sh
. tools/source-files.sh
build=${RAVINELLE_BUILD_DIR:-build}

if ! tools/format.sh --check; then
    echo "lint: files above are not formatted; run tools/format.sh" >&2
    exit 1
fi
echo "lint: layout as clang-format and shfmt write it"

# The project's own C++ sources that a compile_commands.json compiles, each once.
sources_of() {
    python3 - "$1" <(source_files '*.cpp') <<'PY'
import json, os, sys
tracked = set(open(sys.argv[2]).read().split())
seen = []
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]))
    if path in tracked and path not in seen:
        seen.append(path)
print("\n".join(seen))
PY
}

status=0
for dir in "$build" build-fuzz; do
    [ -f "$dir/compile_commands.json" ] || continue
    mapfile -t files < <(sources_of "$dir/compile_commands.json")
    if [ "$dir" = build-fuzz ]; then
        # Only what the main build does not already lint.
        mapfile -t files < <(printf '%s\n' "${files[@]}" | grep '^fuzz/' || true)
    fi
    ((${#files[@]})) || continue
    log=$(mktemp)
    if printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 "$CLANG_TIDY" -p "$dir" --quiet >"$log" 2>&1; then
        echo "lint: clang-tidy: ${#files[@]} files of $dir, nothing reported"
    else
        grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' "$log" >&2 || true
        echo "lint: clang-tidy reported the findings above on $dir" >&2
        status=1
    fi
    rm -f "$log"
done
exit "$status"
