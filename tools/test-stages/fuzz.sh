#!/usr/bin/env bash
# Short runs of every libFuzzer target (clang, ASan + UBSan), about a minute each. Fails on any
# crash, sanitizer report, timeout or excess memory; the input that failed is copied into
# fuzz/regressions/<corpus>/ to be renamed after the fault and committed, so that the unit tests
# and every later run replay it. The corpus grows in a temporary folder, never in the checkout.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
. tools/llvm.sh
seconds=${RAVINELLE_FUZZ_SECONDS:-60}

CC=$CLANG CXX=$CLANGXX cmake -S . -B build-fuzz -G Ninja -DRAVINELLE_FUZZ=ON -DRAVINELLE_APP=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The committed BMP seeds are the reader's test samples; make sure they still are.
build-fuzz/fuzz/make_bmp_corpus "$work/bmp-samples"
if ! diff -r -q fuzz/corpus/bmp "$work/bmp-samples"; then
    echo "fuzz: fuzz/corpus/bmp differs from the test samples;" \
        "refresh it with build-fuzz/fuzz/make_bmp_corpus fuzz/corpus/bmp" >&2
    exit 1
fi

status=0
found=0
for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    found=1
    name=$(basename "$target")
    corpus_name=${name#fuzz_}
    corpus="$work/corpus-$corpus_name"
    artifacts="$work/artifacts-$corpus_name"
    mkdir -p "$corpus" "$artifacts"
    for seeds in "fuzz/corpus/$corpus_name" "fuzz/regressions/$corpus_name"; do
        if [ -d "$seeds" ]; then cp -r "$seeds"/. "$corpus"/; fi
    done
    if [ "$corpus_name" = bmp ] && [ -f assets/Tortue000.bmp ]; then cp assets/Tortue000.bmp "$corpus"/; fi

    log="$work/$name.log"
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1; then
        echo "fuzz: $name: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') inputs, no failure"
    else
        status=1
        tail -n 60 "$log" >&2
        mkdir -p "fuzz/regressions/$corpus_name"
        for input in "$artifacts"/*; do
            [ -e "$input" ] || continue
            cp "$input" "fuzz/regressions/$corpus_name/"
            echo "fuzz: $name failed; input kept as fuzz/regressions/$corpus_name/$(basename "$input")" >&2
        done
    fi
done

if [ "$found" -eq 0 ]; then
    echo "fuzz: no fuzz_* target was built" >&2
    exit 1
fi
exit "$status"
