#!/usr/bin/env bash
# Builds and runs the benchmarks in a scratch folder holding copies of the sprite files, then
# prints the goal ratios read off that same run. Google Benchmark's own options pass through,
# for instance ./bench.sh --benchmark_format=json or --benchmark_repetitions=5.
set -euo pipefail
root="$(dirname "$(readlink -f "$0")")"
cd "$root"
tools/setup.sh test >&2
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target ravinelle_bench >&2 # stdout is for the figures

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp assets/Tortue*.bmp "$work"/

# The ratios need the figures in JSON; take a copy unless the caller already asked for an output file.
results=""
extra=()
case " $* " in
    *" --benchmark_out="* | *" --benchmark_out "*) ;;
    *)
        results="$work/results.json"
        extra=(--benchmark_out="$results" --benchmark_out_format=json)
        ;;
esac

(cd "$work" && "$root/build/bench/ravinelle_bench" "${extra[@]}" "$@")

[ -n "$results" ] && [ -s "$results" ] || exit 0
python3 - "$results" >&2 <<'PY'
import json, statistics, sys

scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
runs, medians, allocs = {}, {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "error_occurred" in b:
        continue
    time = b["cpu_time"] * scale[b["time_unit"]]
    if b.get("run_type", "iteration") == "iteration":
        runs.setdefault(b["run_name"], []).append(time)
    elif b.get("aggregate_name") == "median":  # --benchmark_report_aggregates_only
        medians[b["run_name"]] = time
    else:
        continue
    if b["run_name"] in ("BM_Command/AV10", "BM_Command/AVMax"):
        allocs[b["run_name"]] = max(allocs.get(b["run_name"], 0), b["allocs"])
cpu = medians | {name: statistics.median(times) for name, times in runs.items()}

def goal(text, numerator, denominators, limit):
    if numerator not in cpu or any(d not in cpu for d in denominators):
        print(f"goal {text}: not measured in this run")
        return
    ratio = cpu[numerator] / sum(cpu[d] for d in denominators)
    print(f"goal {text}: {ratio:.2f} (limit {limit}) {'ok' if ratio <= limit else 'MISSED'}")

print("CPU time ratios of this run:")
goal("AVMax / AV10", "BM_Command/AVMax", ["BM_Command/AV10"], 3)
goal("VG / (Fill + LoadBmp)", "BM_Command/VG", ["BM_Baseline/Fill", "BM_LoadBmp"], 1.5)
goal("LoadBmp / ReadFile", "BM_LoadBmp", ["BM_Baseline/ReadFile"], 2)
# Run-length data that falls outside its picture is passed over at about the speed of copying it.
goal("ReadBmp RunsPastTheEdge / CopyBytes", "BM_ReadBmp/RunsPastTheEdge", ["BM_Baseline/CopyBytes"], 8)
# 54 bytes declaring 256 MiB of pixels are answered at once: 1 ms at most.
if "BM_ReadBmp/DeclaredHuge" in cpu:
    ms = cpu["BM_ReadBmp/DeclaredHuge"] / 1e6
    print(f"goal ReadBmp DeclaredHuge: {ms:.3f} ms (limit 1 ms) {'ok' if ms <= 1 else 'MISSED'}")
for name, n in sorted(allocs.items()):
    print(f"goal no allocation on a move, {name}: {n:g} per iteration {'ok' if n == 0 else 'MISSED'}")
PY
