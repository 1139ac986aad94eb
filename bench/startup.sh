#!/usr/bin/env bash
# Start-up of Ravinelle beside a bare Qt window of the same size holding one line edit
# (bench/bare_window.cpp, built the same way) and a minimal Python turtle program (python3-tk, one
# line drawn), under an Xvfb of its own: the wall time from starting the program to its window
# being mapped, and its resident memory (VmRSS) one second later. The three take turns, after one
# start each that is not counted (it fills the file cache); medians of 11 runs each (RUNS=n for
# another count; on a shared machine one start varies by 15 %), then the ratios. Builds the
# program, the bare window and bench/map_timer first.
set -euo pipefail
root="$(dirname "$(readlink -f "$0")")/.."
cd "$root"
root=$PWD
runs=${RUNS:-11}
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target ravinelle bare_window map_timer >&2

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    set +e
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cp assets/Tortue*.bmp "$work"/
cat >"$work/tortue.py" <<'PY'
import turtle

screen = turtle.Screen()
screen.title("Tortue Python")
pen = turtle.Turtle()
pen.forward(100)
turtle.mainloop()
PY

# A server of its own, on the first free display; -noreset keeps it up between the programs.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || {
    echo "startup: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

# One start, timed by bench/map_timer, which waits for the window's MapNotify instead of asking
# the server again and again: prints "<milliseconds to mapped> <VmRSS in KiB one second later>".
measure() {
    local title=$1
    shift
    (cd "$work" && exec "$root/build/bench/map_timer" "$title" "$@" 2>"$work/program.log") || {
        echo "startup: no window '$title' from $*" >&2
        cat "$work/program.log" >&2
        exit 1
    }
    # The server and the kernel clear up after the stopped program before the next one starts,
    # or the next start would pay for it.
    sleep 0.3
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The programs: name, window title, command line.
programs=(ravinelle bare python)
ravinelle_cmd=("$root/build/app/ravinelle")
ravinelle_title=Ravinelle
bare_cmd=("$root/build/bench/bare_window")
bare_title='Bare Qt window'
python_cmd=(/usr/bin/python3 "$work/tortue.py")
python_title='Tortue Python'

start_one() {
    local -n cmd="${1}_cmd" title="${1}_title"
    measure "$title" "${cmd[@]}"
}

# Taking turns, a change in the machine's load between runs falls on all three alike.
for name in "${programs[@]}"; do start_one "$name" >/dev/null; done
declare -A results
for _ in $(seq "$runs"); do
    for name in "${programs[@]}"; do results[$name]+="$(start_one "$name")"$'\n'; done
done
for name in "${programs[@]}"; do
    printf -v "${name}_ms" '%s' "$(printf '%s' "${results[$name]}" | awk '{ print $1 }' | median)"
    printf -v "${name}_kib" '%s' "$(printf '%s' "${results[$name]}" | awk '{ print $2 }' | median)"
    echo "$name: $(printf '%s' "${results[$name]}" | awk '{ printf "%s ms/%s KiB  ", $1, $2 }')" >&2
done

awk -v runs="$runs" -v rm="$ravinelle_ms" -v rk="$ravinelle_kib" -v bm="$bare_ms" -v bk="$bare_kib" \
    -v pm="$python_ms" -v pk="$python_kib" 'BEGIN {
  printf "Start-up, medians of %d runs (Xvfb, %s)\n", runs, ENVIRON["DISPLAY"]
  printf "%-28s %14s %16s\n", "", "window mapped", "RSS after 1 s"
  printf "%-28s %11d ms %12.1f MiB\n", "Ravinelle", rm, rk / 1024
  printf "%-28s %11d ms %12.1f MiB\n", "bare Qt window", bm, bk / 1024
  printf "%-28s %11d ms %12.1f MiB\n", "Python turtle (python3-tk)", pm, pk / 1024
  printf "%-28s %14.2f %16.2f\n", "ratio Ravinelle / bare Qt", rm / bm, rk / bk
  printf "%-28s %14.2f %16.2f\n", "ratio Ravinelle / Python", rm / pm, rk / pk
}'
