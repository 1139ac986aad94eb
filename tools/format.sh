#!/usr/bin/env bash
# Formats the tree in place: clang-format over the tracked C++ files, shfmt over the shell scripts.
# With --check, changes nothing and fails when a file is not formatted.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
. tools/llvm.sh
. tools/source-files.sh

check=0
if [ "${1:-}" = --check ]; then check=1; fi

mapfile -t cpp < <(source_files '*.cpp' '*.h')
mapfile -t sh < <(source_files '*.sh' .ci/run)
if ((${#cpp[@]} == 0 || ${#sh[@]} == 0)); then
    echo "format: no C++ files or no scripts found here" >&2
    exit 1
fi

if ((check)); then
    "$CLANG_FORMAT" --dry-run -Werror "${cpp[@]}"
    shfmt -i 4 -ci -d "${sh[@]}"
else
    "$CLANG_FORMAT" -i "${cpp[@]}"
    shfmt -i 4 -ci -w "${sh[@]}"
fi
