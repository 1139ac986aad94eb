#!/usr/bin/env bash
# The real program in a real X window: starts a private Xvfb server, runs the program in a
# temporary working directory that holds the sprite files, types commands as a user would,
# and checks the pixels of a screenshot. Then Alt+F must end the program with status 0.
#
#   tests/e2e/e2e.sh PROGRAM ASSETS_DIR
set -euo pipefail
prog=$(readlink -f "$1")
assets=$(readlink -f "$2")
convert=/usr/bin/convert # ImageMagick's own
for tool in Xvfb xdotool xwd xdpyinfo; do
    command -v "$tool" >/dev/null || {
        echo "e2e: $tool is missing"
        exit 1
    }
done
[ -x "$convert" ] || {
    echo "e2e: ImageMagick is missing"
    exit 1
}

work=$(mktemp -d)
xpid= apid=
cleanup() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself; -noreset keeps it alive between clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || {
    echo "e2e: Xvfb did not start"
    exit 1
}
export DISPLAY=":$(head -n 1 "$work/display")"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
unset QT_QPA_PLATFORM

mkdir "$work/run"
cp "$assets"/Tortue*.bmp "$work/run/"
(cd "$work/run" && exec "$prog") >"$work/program.log" 2>&1 &
apid=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^Ravinelle$' | head -n 1) ||
    {
        echo "e2e: no window named Ravinelle appeared"
        cat "$work/program.log"
        exit 1
    }
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y: the client area's corner on the screen
[ "$WIDTH" = 688 ] && [ "$HEIGHT" = 470 ] || {
    echo "e2e: window is ${WIDTH}x$HEIGHT, not 688x470"
    exit 1
}
# No window manager here, so the frame is the client area itself.
[ "$X" = 216 ] && [ "$Y" = 238 ] || {
    echo "e2e: window at ($X, $Y), not (216, 238)"
    exit 1
}
# The application title, from the executable's name, is the window class.
title=$(basename "$prog")
title=${title%%.*}
title=${title:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${title:1}")
class=$(xprop -id "$wid" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$(basename "$prog")\", \"$title\"" ] || {
    echo "e2e: $class"
    exit 1
}
xdotool windowfocus --sync "$wid"
sleep 0.3

for line in "LC" "AV 50" "BC" "AV 50"; do
    xdotool type --delay 20 "$line"
    xdotool key Return
    sleep 0.1
done
sleep 0.5
xwd -root -silent | "$convert" xwd:- -crop "688x470+$X+$Y" +repage "$work/shot.png"

# Client coordinates: the drawing area lies at (8, 8), so the turtle's column 332 is x 340.
# The pen was up for the first 50 pixels (rows 180 to 131) and down for the next 50 (130 to 81).
# The sprite stands at (325, 73), 27 x 27: it covers rows 73 to 99 of the window.
checks=()
for y in $(seq 100 138); do checks+=("340 $y 000000"); done # the second half, drawn
for y in $(seq 139 188); do checks+=("340 $y FFFFFF"); done # the first half, not drawn
checks+=("339 120 FFFFFF" "341 120 FFFFFF")                 # one pixel wide
checks+=("331 87 000000")                                   # a black pixel of the turtle
checks+=("325 73 FFFFFF")                                   # a white one: the drawing shows
checks+=("340 98 000000")                                   # the line through a white one
checks+=("345 181 FFFFFF")                                  # nothing left where it started

format=
for c in "${checks[@]}"; do
    read -r x y _ <<<"$c"
    format+="%[hex:p{$x,$y}] "
done
read -r -a seen <<<"$("$convert" "$work/shot.png" -format "$format" info:)"
failed=0
for i in "${!checks[@]}"; do
    read -r x y want <<<"${checks[$i]}"
    got=${seen[$i]:0:6}
    if [ "$got" != "$want" ]; then
        echo "e2e: pixel ($x, $y) is $got, expected $want"
        failed=1
    fi
done
if ((failed)); then
    cp "$work/shot.png" "${TMPDIR:-/tmp}/ravinelle-e2e.png"
    echo "e2e: screenshot kept in ${TMPDIR:-/tmp}/ravinelle-e2e.png"
    exit 1
fi

# A failing command shows the error box, captioned with the application title; after OK the
# main window takes the keys again by itself.
xdotool type --delay 20 "AV"
xdotool key Return
other_window() { # a visible window other than the main one (xdotool's names match without case)
    xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -v -x "$wid" | head -n 1
}
box=
for _ in $(seq 100); do
    box=$(other_window) && [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || {
    echo "e2e: no error box appeared"
    exit 1
}
[ "$(xdotool getwindowname "$box")" = "$title" ] || {
    echo "e2e: the error box is named $(xdotool getwindowname "$box")"
    exit 1
}
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do
    [ -z "$(other_window)" ] && break
    sleep 0.1
done
[ -z "$(other_window)" ] || {
    echo "e2e: the error box did not close"
    exit 1
}
sleep 0.3
xdotool key BackSpace BackSpace # the failed line stayed in the command line
xdotool type --delay 20 "CT"
xdotool key Return
sleep 0.5
sprite=$(xwd -root -silent | "$convert" xwd:- -format "%[hex:p{$((X + 331)),$((Y + 87))}]" info:)
[ "${sprite:0:6}" = FFFFFF ] || {
    echo "e2e: the command after the error box did not run (CT)"
    exit 1
}

# Alt+F clicks "&Fermer": the program ends at once, with status 0.
xdotool key alt+f
for _ in $(seq 50); do
    kill -0 "$apid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$apid" 2>/dev/null; then
    echo "e2e: the program did not end after Alt+F"
    exit 1
fi
status=0
wait "$apid" || status=$?
apid=
[ "$status" = 0 ] || {
    echo "e2e: the program ended with status $status"
    cat "$work/program.log"
    exit 1
}
echo "e2e: passed (${#checks[@]} pixels checked, exit status 0 after Alt+F)"
