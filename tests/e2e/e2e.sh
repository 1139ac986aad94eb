#!/usr/bin/env bash
# The real program in a real X window: starts a private Xvfb server, runs the program in a
# temporary working directory that holds the sprite files, types commands as a user would,
# and checks the pixels of screenshots, read from the server's own framebuffer. Then Alt+F must end
# the program with status 0.
#
#   tests/e2e/e2e.sh PROGRAM ASSETS_DIR
set -euo pipefail
prog=$(readlink -f "$1")
assets=$(readlink -f "$2")
convert=/usr/bin/convert # ImageMagick's own
compare=/usr/bin/compare
for tool in Xvfb xdotool xdpyinfo xprop; do
    command -v "$tool" >/dev/null || {
        echo "e2e: $tool is missing"
        exit 1
    }
done
[ -x "$convert" ] && [ -x "$compare" ] || {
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

# The server picks a free display itself; -noreset keeps it alive between clients. Screenshots are
# read from its framebuffer file: a capture through the server (xwd -root) leaves windows of another
# depth, such as dialogs, black.
mkdir "$work/fb"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp -noreset \
    3>"$work/display" >/dev/null 2>&1 &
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

screen() { # the screen as it is now, into the PNG file $1
    "$convert" "xwd:$work/fb/Xvfb_screen0" "$1"
}
fail() { # with the last screenshot kept
    echo "e2e: $*" >&2
    if [ -f "$work/now.png" ]; then
        cp "$work/now.png" "${TMPDIR:-/tmp}/ravinelle-e2e.png"
        echo "e2e: screenshot kept in ${TMPDIR:-/tmp}/ravinelle-e2e.png" >&2
    fi
    exit 1
}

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
xdotool mousemove 1279 1023 # the pointer, which the framebuffer shows, out of the picture
sleep 0.3

for line in "LC" "AV 50" "BC" "AV 50"; do
    xdotool type --delay 20 "$line"
    xdotool key Return
    sleep 0.1
done
sleep 0.5
screen "$work/screen.png"
"$convert" "$work/screen.png" -crop "688x470+$X+$Y" +repage "$work/shot.png"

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

# The command line's text area, inside its frame (client 304, 384, 281 x 23); the frame itself is
# drawn in the highlight colour while the command line has the focus.
edit_area="273x15+$((X + 308))+$((Y + 388))"
highlighted() { # pixels of the command line's text area in the (blue) highlight colour
    screen "$work/now.png"
    "$convert" "$work/now.png" -crop "$edit_area" +repage -fx 'b-r>0.25' -format '%[fx:round(mean*w*h)]' info:
}
dark() { # pixels of the command line's text area darker than 65 % grey: black text, or the grey
    # highlight of a disabled edit box, but not the light grey text of one
    screen "$work/now.png"
    "$convert" "$work/now.png" -crop "$edit_area" +repage -fx 'max(r,g,b)<0.65' -format '%[fx:round(mean*w*h)]' info:
}
other_window() { # a visible window other than the main one (xdotool's names match without case)
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -v -x "$wid" | head -n 1
}
wait_window() { # waits for the window named $1 to appear, and prints its id
    local w=
    for _ in $(seq 100); do
        w=$(other_window "$1") && [ -n "$w" ] && break
        sleep 0.1
    done
    [ -n "$w" ] || fail "no window named $1 appeared"
    sleep 0.3 # painted
    echo "$w"
}
wait_closed() {
    for _ in $(seq 50); do
        [ -z "$(other_window "$1")" ] && return
        sleep 0.1
    done
    fail "the window named $1 did not close"
}

# "Exécuter" clicked on the empty line: the answer stands selected in the command line, but its
# selection is not drawn while the button has the focus, nor while the help window is open.
xdotool mousemove $((X + 637)) $((Y + 396)) click 1
sleep 0.5
xdotool mousemove 1279 1023 # the pointer, which the framebuffer shows, out of the picture
sleep 0.2
[ "$(highlighted)" = 0 ] || fail "the command line draws its selection without the focus"
(($(dark) > 100)) || fail "the command line shows no answer after a click on Exécuter"
xdotool key alt+a
helpwin=$(wait_window "Ravinelle - Aide")
[ "$(highlighted)" = 0 ] && (($(dark) < 50)) ||
    fail "the command line, disabled while the help window is open, draws its selection"
xdotool windowfocus --sync "$helpwin"
xdotool key Return # "&Fermer" has the focus
wait_closed "Ravinelle - Aide"
sleep 0.3
xdotool key shift+Tab shift+Tab # from "Exécuter" back to the command line: all selected, and shown
sleep 0.3
(($(highlighted) > 500)) || fail "the command line does not show its selection with the focus back"

# The error box, captioned with the application title, shows its text as it is: tags and entities
# are not taken for rich text. The reference box says the same characters with the tags in an order
# that never reads as markup; both must come out as wide, and alike beyond the tags.
error_box() { # types the line $1 with Enter, saves the error box as PNG file $2, closes it with OK
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    local box
    box=$(wait_window "$title")
    [ "$(xdotool getwindowname "$box")" = "$title" ] || fail "the error box is named $(xdotool getwindowname "$box")"
    local BX BY BWIDTH BHEIGHT BWINDOW BSCREEN
    eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/B/')"
    screen "$work/now.png"
    "$convert" "$work/now.png" -crop "${BWIDTH}x$BHEIGHT+$BX+$BY" +repage "$2"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_closed "$title"
    sleep 0.3
}
error_box 'AV </b>1<b> &amp;' "$work/plain.png"  # "'</B>1<B> &AMP;' is not a valid integer value."
error_box 'AV <b>1</b> &amp;' "$work/tagged.png" # "'<B>1</B> &AMP;' is not a valid integer value."
size() { "$convert" "$1" -format '%wx%h' info:; }
[ "$(size "$work/tagged.png")" = "$(size "$work/plain.png")" ] ||
    fail "the error box for <b>1</b> &amp; is $(size "$work/tagged.png"), its text read as markup ($(size "$work/plain.png") shown as it is)"
half() { # the right half of the picture $1, into $2
    "$convert" "$1" -gravity east -crop 50%x100%+0+0 +repage "$2"
}
half "$work/tagged.png" "$work/tagged-right.png"
half "$work/plain.png" "$work/plain-right.png"
differ() { "$compare" -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(differ "$work/tagged-right.png" "$work/plain-right.png")" = 0 ] ||
    fail "the error box's text after the tags differs from the same text shown as it is"
[ "$(differ "$work/tagged.png" "$work/plain.png")" != 0 ] || fail "the two error boxes show the same text"

# After the box the command line is as the failing command left it: AV, all selected by Shift+Home,
# with the focus; typing replaces the selection, and the next command runs.
xdotool key ctrl+a
xdotool type --delay 20 "AV"
xdotool key shift+Home Return
box=$(wait_window "$title")
xdotool windowfocus --sync "$box"
xdotool key Return
wait_closed "$title"
sleep 0.3
(($(highlighted) > 50)) || fail "the selection of the failed line is not shown after the error box"
xdotool type --delay 20 "CT"
xdotool key Return
sleep 0.5
screen "$work/now.png"
sprite=$("$convert" "$work/now.png" -format "%[hex:p{$((X + 331)),$((Y + 87))}]" info:)
[ "${sprite:0:6}" = FFFFFF ] || fail "the command after the error box did not replace the selected line (CT)"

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
