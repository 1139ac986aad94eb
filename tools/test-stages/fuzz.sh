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

# The reader takes pictures of up to 64 Mi pixels, 256 MiB once decoded. The picture targets run
# with a malloc limit just above that, and an RSS limit that leaves room for the fuzzer itself
# (about 70 MiB under ASan) beside the pixels a few KiB of input can write, but not for a second
# copy of a picture nor a buffer the size of one. ASan's quarantine is kept below a picture's size,
# so that a freed picture goes back at once instead of being held and poisoned page by page; every
# smaller block still waits there, for use-after-free to show.
picture_limits=(-malloc_limit_mb=257 -rss_limit_mb=320)
export ASAN_OPTIONS=quarantine_size_mb=64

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
    # The sprite target reads picture files too: the same seeds and regressions as the reader's.
    seed_names=("$corpus_name")
    limits=(-rss_limit_mb=2048)
    case $corpus_name in
        bmp) limits=("${picture_limits[@]}") ;;
        sprite)
            seed_names=(bmp sprite)
            limits=("${picture_limits[@]}")
            ;;
    esac
    for seed_name in "${seed_names[@]}"; do
        for seeds in "fuzz/corpus/$seed_name" "fuzz/regressions/$seed_name"; do
            if [ -d "$seeds" ]; then cp -r "$seeds"/. "$corpus"/; fi
        done
    done
    if [[ " ${seed_names[*]} " == *" bmp "* ]] && [ -f assets/Tortue000.bmp ]; then
        cp assets/Tortue000.bmp "$corpus"/
    fi

    log="$work/$name.log"
    if "$target" -max_total_time="$seconds" "${limits[@]}" -timeout=10 -print_final_stats=1 \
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
