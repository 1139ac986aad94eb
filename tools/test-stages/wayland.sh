#!/usr/bin/env bash
# The program on Wayland, natively (QT_QPA_PLATFORM=wayland), under a headless Weston of its own with
# the pixman renderer and its debug protocols on, which its screenshooter needs. A screenshot must show
# the white drawing area with the turtle at its centre. The program is then driven as a screen reader
# drives it, over the accessibility bus (AT-SPI) of a private D-Bus session, since a headless Weston has
# no keyboard or pointer to send: "AV 100" set into the command line and "Exécuter" pressed must draw
# the line, and "Fermer" pressed must end the program with exit status 0. The last screenshots are kept
# in the build folder as wayland-start.png and wayland-av100.png.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
checkout=$PWD
build=${RAVINELLE_BUILD_DIR:-$checkout/build} # the build folder whose program is started
program=$build/app/ravinelle
socket=ravinelle-wayland

# Everything below runs in a session of its own: a private D-Bus session bus, and a private home and
# runtime folder (0700, as a desktop session gives it), so that no bus, compositor or setting of the
# caller's session is used or touched.
if [ -z "${RAVINELLE_WAYLAND_STAGE:-}" ]; then
    [ -x "$program" ] || {
        echo "wayland: FAIL: no program at $program (build it first)" >&2
        exit 1
    }
    session=$(mktemp -d)
    trap 'rm -rf "$session"' EXIT
    mkdir -m 700 "$session/runtime"
    mkdir "$session/home"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u QT_QPA_PLATFORM \
        -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_SESSION_TYPE \
        HOME="$session/home" XDG_RUNTIME_DIR="$session/runtime" RAVINELLE_WAYLAND_STAGE=1 \
        RAVINELLE_BUILD_DIR="$build" dbus-run-session -- bash "$0" 3>&1 >"$session/bus.log" 2>&1 || status=$?
    # The buses' and daemons' own chatter stays in bus.log; the stage reports on descriptor 3.
    exit "$status"
fi

tmp=$XDG_RUNTIME_DIR
weston_pid=
proto_pid=
app_pid=
cleanup() {
    set +e
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$proto_pid" ] && kill "$proto_pid" 2>/dev/null && wait "$proto_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say() { echo "wayland: $*" >&3; }

fail() {
    say "FAIL: $*"
    if [ -f "$tmp/shot.png" ]; then
        cp "$tmp/shot.png" "$build/wayland-failed.png"
        say "the last screenshot is $build/wayland-failed.png"
    fi
    local log
    for log in app weston; do
        if [ -s "$tmp/$log.log" ]; then
            say "the $log's output:"
            tail -n 40 "$tmp/$log.log" | sed 's/^/  /' >&3
        fi
    done
    exit 1
}

# --- Weston and its screenshots ---

weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 --debug \
    --width=1024 --height=768 >"$tmp/weston.log" 2>&1 &
weston_pid=$!
for ((i = 0; i < 100; i++)); do
    [ -S "$tmp/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || fail "Weston did not start"
    sleep 0.1
done
[ -S "$tmp/$socket" ] || fail "Weston made no socket $tmp/$socket within 10 s"

# A screenshot of the whole output into $tmp/shot.png. The screenshooter names its file after the
# time, in its working directory.
screenshot() {
    rm -rf "$tmp/shots"
    mkdir "$tmp/shots"
    (cd "$tmp/shots" && WAYLAND_DISPLAY=$socket weston-screenshooter >"$tmp/shooter.log" 2>&1) ||
        fail "weston-screenshooter: $(cat "$tmp/shooter.log")"
    local shots=("$tmp"/shots/*.png)
    [ -f "${shots[0]}" ] || fail "weston-screenshooter saved no picture"
    mv "${shots[0]}" "$tmp/shot.png"
}

# Whether a WxH+X+Y region of the drawing area (X and Y from its top-left corner) is all black, all
# white, or holds some black.
area_stat() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$2"
    convert "$tmp/shot.png" -crop "${w}x${h}+$((area_x + x))+$((area_y + y))" +repage -colorspace Gray \
        -format "%[fx:$1]" info:
}
is_black() { [ "$(area_stat maxima "$1")" = 0 ]; }
is_white() { [ "$(area_stat minima "$1")" = 1 ]; }
has_black() { [ "$(area_stat minima "$1")" = 0 ]; }

# Finds the drawing area, 665 x 361 white pixels, in the screenshot wherever Weston placed the window:
# the white region of that size, holes (the turtle) included. Sets area_x and area_y.
find_drawing_area() {
    local found
    found=$(convert "$tmp/shot.png" -fill black +opaque white \
        -define connected-components:verbose=true -connected-components 4 null: 2>/dev/null |
        awk '$2 ~ /^665x361\+/ && $NF ~ /^(white|srgb\(255,255,255\)|gray\(255\))$/ { print $2; exit }')
    [ -n "$found" ] || return 1
    IFS='x+' read -r _ _ area_x area_y <<<"$found"
}

# At start the turtle's 27 x 27 picture has its top-left corner at the window's (332, 180), that is
# (324, 172) of the drawing area, which lies at (8, 8); everything else is white.
start_picture() {
    find_drawing_area &&
        has_black 27x27+324+172 &&
        is_white 665x172+0+0 && is_white 665x162+0+199 && is_white 324x27+0+172 && is_white 314x27+351+172
}

# The line of AV 100 from the centre (332, 180): column 332, rows 81 to 180 (the end point is left
# out), one pixel wide. The turtle's picture now covers rows 65 to 91, beside the line's top.
line_drawn() {
    is_black 1x100+332+81 && is_white 1x89+331+92 && is_white 1x89+333+92 && is_white 1x20+332+181
}

# Takes screenshots for up to 20 s until CONDITION (a command) holds.
wait_for_picture() {
    local i
    for ((i = 0; i < 40; i++)); do
        screenshot
        "$@" && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
        sleep 0.5
    done
    return 1
}

# --- The accessibility bus ---

# Turns assistive technologies on, as a desktop's accessibility setting does; Qt then publishes the
# program's controls on the accessibility bus.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null ||
    fail "no accessibility bus (at-spi2-core)"
a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress)
a11y=${a11y#"('"}
a11y=${a11y%"',)"}

# gdbus prints the accented names ("Exécuter") as they are only under a UTF-8 locale.
atspi() { LC_ALL=C.UTF-8 gdbus call --address "$a11y" --dest "$1" --object-path "$2" --method "$3" "${@:4}"; }

# The object paths of the children of object PATH of the program.
children() {
    atspi "$app_bus" "$1" org.a11y.atspi.Accessible.GetChildren | grep -o "'/org/a11y/atspi/accessible/[^']*'" |
        tr -d "'"
}

# Finds the program's control of ROLE and NAME (as a screen reader reads them) under its
# application object; prints its object path.
find_control() {
    local role=$1 name=$2 queue=(/org/a11y/atspi/accessible/root) path
    while ((${#queue[@]})); do
        path=${queue[0]}
        queue=("${queue[@]:1}")
        if [ "$(atspi "$app_bus" "$path" org.a11y.atspi.Accessible.GetRoleName)" = "('$role',)" ] &&
            [ "$(atspi "$app_bus" "$path" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name)" = "(<'$name'>,)" ]; then
            echo "$path"
            return 0
        fi
        mapfile -t -O "${#queue[@]}" queue < <(children "$path")
    done
    return 1
}

# Presses a push button through its first accessible action, "Press".
press() {
    local path
    path=$(find_control "push button" "$1") || fail "no button \"$1\" on the accessibility bus"
    [ "$(atspi "$app_bus" "$path" org.a11y.atspi.Action.GetName 0)" = "('Press',)" ] ||
        fail "the first action of \"$1\" is not Press"
    [ "$(atspi "$app_bus" "$path" org.a11y.atspi.Action.DoAction 0)" = "(true,)" ] || fail "pressing \"$1\" failed"
}

# --- The program ---

say "start $program under Weston (headless, QT_QPA_PLATFORM=wayland)"
# Weston's protocol log shows the requests of the program's window.
WAYLAND_DISPLAY=$socket weston-debug proto >"$tmp/proto.log" 2>&1 &
proto_pid=$!
(cd "$checkout/assets" && exec env WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$program") \
    >"$tmp/app.log" 2>&1 &
app_pid=$!

wait_for_picture start_picture ||
    fail "no white 665 x 361 drawing area with the turtle at its centre in the screenshot"
cp "$tmp/shot.png" "$build/wayland-start.png"

# The desktop matches the window to its menu entry by the window's application id, as by the window
# class on X11.
app_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$tmp/proto.log" | head -n1)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$checkout/assets/io.github.ravinelle.Ravinelle.desktop.in")
[ "$app_id" = "$wm_class" ] || fail "the window's application id \"$app_id\" is not StartupWMClass=$wm_class"

# The program's application object is the only one on this private bus.
app_bus=
for ((i = 0; i < 50; i++)); do
    app_bus=$(atspi org.a11y.atspi.Registry /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren |
        grep -o "(':[0-9.]*'" | head -n1 | tr -d "(':") || true
    [ -n "$app_bus" ] && break
    sleep 0.2
done
[ -n "$app_bus" ] || fail "the program did not appear on the accessibility bus"
app_bus=:$app_bus

say "AV 100 through the accessibility bus"
line=$(find_control text "Ligne de commande") || fail "no command line on the accessibility bus"
[ "$(atspi "$app_bus" "$line" org.a11y.atspi.EditableText.SetTextContents "AV 100")" = "(true,)" ] ||
    fail "the command line took no text"
press "Exécuter"
wait_for_picture line_drawn || fail "AV 100 drew no line up from the centre"
cp "$tmp/shot.png" "$build/wayland-av100.png"

say "close with \"Fermer\""
press "Fermer"
for ((i = 0; i < 50; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$app_pid" 2>/dev/null && fail "\"Fermer\" did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" = 0 ] || fail "the program ended with status $status"
say "ok"
