#!/usr/bin/env bash
# Install checks, run from the checkout after build/ is built. Installs into a temporary prefix and
# validates the desktop entry, the AppStream metainfo, the icons, the manual page, the licence and the
# changelog there; makes the .deb, has lintian check it (any error or warning fails), installs it (as
# root), and starts the installed program exactly as the installed desktop entry says, under an Xvfb
# of its own, where "AV 100" must draw its line and "DR 90" must find its turtle picture. The .deb is
# removed again afterwards, also on failure.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
checkout=$PWD
build=${RAVINELLE_BUILD_DIR:-$checkout/build} # the build folder to install from
id=io.github.ravinelle.Ravinelle

tmp=$(mktemp -d)
mkdir -m 700 "$tmp/runtime" # the program's XDG_RUNTIME_DIR, as a desktop session gives it one
xvfb_pid=
app_pid=
deb_installed=
manifest=$build/install_manifest.txt # the list a user uninstalls by; our temporary install must not replace it
manifest_kept=
changelog_version= # the latest version in the changelog check_tree last read
cleanup() {
    set +e
    if [ -n "$manifest_kept" ]; then
        if [ -f "$tmp/install_manifest.txt" ]; then cp -p "$tmp/install_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
    fi
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -n "$deb_installed" ] && dpkg --purge ravinelle >/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "install: FAIL: $*" >&2
    if [ -s "$tmp/app.log" ]; then
        echo "install: the program's output:" >&2
        sed 's/^/  /' "$tmp/app.log" >&2
    fi
    exit 1
}

# appstreamcli --strict, which fails on any remark. The metainfo is written in the AppStream 1.0
# form, whose <developer> element AppStream 0.16 (Debian 12) does not know yet: there, that one
# remark, and nothing else, is allowed.
appstream_strict() {
    local out
    if out=$(appstreamcli "$1" --no-net --strict "$2" 2>&1); then return; fi
    if appstreamcli --version | grep -q ' 0\.'; then
        local other
        other=$(grep -E '^[EWIP]: ' <<<"$out" | grep -v -E ': unknown-tag developer$' || true)
        if [ -z "$other" ] && ! grep -q -E '(errors|warnings): [1-9]' <<<"$out"; then return; fi
    fi
    fail "appstreamcli $1: $out"
}

# --- Desktop entry reading (the freedesktop.org desktop entry format: string escapes, Exec quoting) ---

# The value of KEY in the [Desktop Entry] group of FILE, string escapes undone.
entry_value() {
    local file=$1 key=$2 raw out='' c
    raw=$(awk -v key="$key" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" {
      line = $0
      if (sub("^" key "[ \t]*=[ \t]*", "", line)) { print line; exit }
    }' "$file")
    while [[ $raw == *\\* ]]; do
        out+=${raw%%\\*}
        raw=${raw#*\\}
        c=${raw:0:1}
        raw=${raw:1}
        case $c in
            s) out+=' ' ;; n) out+=$'\n' ;; t) out+=$'\t' ;; r) out+=$'\r' ;; \\) out+='\' ;;
            *) out+="\\$c" ;;
        esac
    done
    printf '%s' "$out$raw"
}

# Splits an Exec= value into the array exec_argv: blanks separate arguments, double quotes group,
# \" \` \$ \\ inside quotes stand for the character; field codes (%f, %U ...) go, %% is a %.
split_exec() {
    local s=$1 arg='' have=0 quoted=0 i c
    exec_argv=()
    for ((i = 0; i < ${#s}; i++)); do
        c=${s:i:1}
        if ((quoted)); then
            if [ "$c" = '\' ]; then
                ((i++))
                arg+=${s:i:1}
            elif [ "$c" = '"' ]; then
                quoted=0
            else
                arg+=$c
            fi
        elif [ "$c" = '"' ]; then
            quoted=1
            have=1
        elif [ "$c" = ' ' ]; then
            ((have)) && exec_argv+=("$arg")
            arg='' have=0
        else
            arg+=$c
            have=1
        fi
    done
    ((quoted)) && fail "unterminated quote in Exec=$s"
    ((have)) && exec_argv+=("$arg")
    local kept=() a
    for a in "${exec_argv[@]}"; do
        case $a in
            %[fFuUdDnNickvm]) ;;
            *) kept+=("${a//%%/%}") ;;
        esac
    done
    exec_argv=("${kept[@]}")
}

# --- Pictures ---

# Whether a WxH+X+Y region of the latest screenshot is all black, all white.
shot_stat() { convert "$tmp/shot.png" -crop "$2" +repage -colorspace Gray -format "%[fx:$1]" info:; }
is_black() { [ "$(shot_stat maxima "$1")" = 0 ]; }
is_white() { [ "$(shot_stat minima "$1")" = 1 ]; }

# --- The program under Xvfb ---

start_xvfb() {
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$tmp/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
        sleep 0.1
    done
    [ -s "$tmp/display" ] || fail "Xvfb gave no display number"
    display=:$(head -n1 "$tmp/display")
}

# Waits up to 10 s for CONDITION (a command) to hold, taking a fresh screenshot of the window into
# $tmp/shot.png before each try.
wait_for_picture() {
    local i
    for ((i = 0; i < 50; i++)); do
        DISPLAY=$display xwd -silent -id "$window" | convert xwd:- "$tmp/shot.png"
        "$@" && return 0
        sleep 0.2
    done
    return 1
}

# The line of AV 100: the turtle starts at raster (332, 180), the raster's top-left is at client (8, 8),
# and the line leaves out its end point, so client column 340, rows 89 to 188, one pixel wide. Rows
# 73 to 99 are under the sprite, whose black pixels stand beside the line there.
line_drawn() {
    is_black 1x100+340+89 && is_white 1x89+339+100 && is_white 1x89+341+100 && is_white 1x20+340+189
}

# The sprite's 27 x 27 rectangle after AV 100: client (325, 73).
sprite_changed() {
    convert "$tmp/shot.png" -crop 27x27+325+73 +repage "$tmp/sprite-now.png"
    [ "$(compare -metric AE "$tmp/sprite-before.png" "$tmp/sprite-now.png" null: 2>&1)" != 0 ]
}

visible_windows() { DISPLAY=$display xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null || true; }

# Starts the program as the desktop entry FILE says, types two commands and checks what they did,
# then closes the program with Alt+F and expects exit status 0.
run_from_entry() {
    local entry=$1 exec_line work wm_class windows i status
    exec_line=$(entry_value "$entry" Exec)
    work=$(entry_value "$entry" Path)
    split_exec "$exec_line"
    ((${#exec_argv[@]})) || fail "$entry has no command in Exec="
    [ -d "$work" ] || fail "Path=$work of $entry is not a folder"

    (cd "$work" && exec env -u QT_QPA_PLATFORM DISPLAY="$display" XDG_RUNTIME_DIR="$tmp/runtime" "${exec_argv[@]}") \
        >"$tmp/app.log" 2>&1 &
    app_pid=$!

    windows=
    for ((i = 0; i < 100; i++)); do
        windows=$(visible_windows)
        [ -n "$windows" ] && break
        kill -0 "$app_pid" 2>/dev/null || fail "${exec_argv[0]} ended before showing a window"
        sleep 0.2
    done
    [ -n "$windows" ] || fail "${exec_argv[0]} showed no window within 20 s"
    [ "$(wc -l <<<"$windows")" = 1 ] || fail "${exec_argv[0]} showed more than one window at start"
    window=$windows

    # The desktop matches the window to its entry by the window's class.
    wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
    [ "$wm_class" = "$(entry_value "$entry" StartupWMClass)" ] ||
        fail "window class \"$wm_class\" is not StartupWMClass=$(entry_value "$entry" StartupWMClass)"

    wait_for_picture is_white 1x82+340+89 || fail "the drawing area is not white at start"

    DISPLAY=$display xdotool windowfocus --sync "$window"
    DISPLAY=$display xdotool type --delay 20 "AV 100"
    DISPLAY=$display xdotool key Return
    wait_for_picture line_drawn || fail "AV 100 drew no line at client column 340, rows 89 to 188"
    convert "$tmp/shot.png" -crop 27x27+325+73 +repage "$tmp/sprite-before.png"

    # DR 90 loads Tortue090.bmp from the working directory; a failed load would keep the old picture
    # and open an error box.
    DISPLAY=$display xdotool type --delay 20 "DR 90"
    DISPLAY=$display xdotool key Return
    wait_for_picture sprite_changed || fail "DR 90 did not change the turtle picture (no Tortue090.bmp in $work?)"
    [ "$(visible_windows | wc -l)" = 1 ] || fail "a second window (an error box?) opened after DR 90"

    DISPLAY=$display xdotool key alt+f
    for ((i = 0; i < 50; i++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$app_pid" 2>/dev/null && fail "Alt+F did not end the program"
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" = 0 ] || fail "the program ended with status $status"
    : >"$tmp/app.log"
}

# Checks the files installed for PREFIX, found under ROOT/PREFIX (ROOT is empty for a plain install, the
# unpacked package otherwise): program, pictures, desktop entry, metainfo, icons, manual page, licence
# and changelog.
check_tree() {
    local root=$1 prefix=$2 entry metainfo heading name out size png page cd_line
    local tree=$root$prefix
    [ -x "$tree/bin/ravinelle" ] || fail "no program at $tree/bin/ravinelle"
    for ((heading = 0; heading <= 360; heading += 10)); do
        printf -v name 'Tortue%03d.bmp' "$heading"
        cmp -s "$checkout/assets/$name" "$tree/share/ravinelle/$name" ||
            fail "$tree/share/ravinelle/$name is missing or differs from assets/$name"
    done

    entry=$tree/share/applications/$id.desktop
    metainfo=$tree/share/metainfo/$id.metainfo.xml
    [ -f "$entry" ] || fail "no desktop entry at $entry"
    [ -f "$metainfo" ] || fail "no metainfo at $metainfo"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    appstream_strict validate "$metainfo"
    appstream_strict validate-tree "$tree"

    split_exec "$(entry_value "$entry" Exec)"
    [ "${#exec_argv[@]}" = 1 ] && [ "${exec_argv[0]}" = "$prefix/bin/ravinelle" ] ||
        fail "Exec= of $entry runs '${exec_argv[*]}', not $prefix/bin/ravinelle"
    [ "$(entry_value "$entry" Path)" = "$prefix/share/ravinelle" ] || fail "Path= of $entry is not $prefix/share/ravinelle"
    [ "$(entry_value "$entry" Icon)" = "$id" ] || fail "Icon= of $entry is not $id"

    # The icon pixel for pixel, transparency included; larger sizes repeat each pixel.
    for size in 32 64 128 256; do
        png=$tree/share/icons/hicolor/${size}x${size}/apps/$id.png
        [ -f "$png" ] || fail "no icon at $png"
        [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
        out=$(convert "$checkout/assets/MAINICON.xpm" -sample "${size}x${size}" png:- |
            compare -metric AE png:- "$png" null: 2>&1) || true
        [ "$out" = 0 ] || fail "$png differs from assets/MAINICON.xpm in $out pixels"
    done

    # The manual page renders without a warning (checked as lintian does), and, on lines too wide to
    # break, names the installed folder and menu entry; its shell line changes to that folder.
    page=$tree/share/man/man1/ravinelle.1.gz
    [ -f "$page" ] || fail "no manual page at $page"
    out=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null) ||
        fail "man could not show $page: $out"
    [ -z "$out" ] || fail "man warns about $page: $out"
    LC_ALL=C.UTF-8 MANWIDTH=1000 man -E UTF-8 -l "$page" 2>/dev/null | col -bx >"$tmp/page.txt"
    grep -qF "$prefix/share/ravinelle" "$tmp/page.txt" || fail "$page does not name $prefix/share/ravinelle"
    grep -qF "$prefix/share/applications/$id.desktop" "$tmp/page.txt" ||
        fail "$page does not name the menu entry $prefix/share/applications/$id.desktop"
    cd_line=$(sed -n 's/^ *cd \(.*\) && ravinelle$/\1/p' "$tmp/page.txt")
    eval "set -- $cd_line"
    [ "$#" = 1 ] && [ "$1" = "$prefix/share/ravinelle" ] || fail "$page's shell line changes to '$*', not $prefix/share/ravinelle"

    [ "$(head -n1 "$tree/share/doc/ravinelle/copyright" 2>/dev/null)" = \
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
        fail "no machine-readable $tree/share/doc/ravinelle/copyright"
    grep -qxF "License: Expat" "$tree/share/doc/ravinelle/copyright" || fail "the copyright file names no MIT (Expat) licence"
    zcat "$tree/share/doc/ravinelle/changelog.gz" >"$tmp/changelog" || fail "no $tree/share/doc/ravinelle/changelog.gz"
    changelog_version=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1) ||
        fail "$tree/share/doc/ravinelle/changelog.gz is no Debian changelog: $changelog_version"
}

echo "install: cmake --install into a temporary prefix"
prefix="$tmp/pre fix" # a blank in the prefix, which Exec= must quote
if [ -f "$manifest" ]; then cp -p "$manifest" "$tmp/install_manifest.txt"; fi
manifest_kept=1
cmake --install "$build" --prefix "$prefix" >/dev/null
check_tree "" "$prefix"

start_xvfb
echo "install: start from $prefix's desktop entry"
run_from_entry "$prefix/share/applications/$id.desktop"

echo "install: cpack -G DEB"
rm -f "$build"/ravinelle_*.deb
(cd "$build" && cpack -G DEB >"$tmp/cpack.log" 2>&1) || {
    cat "$tmp/cpack.log" >&2
    fail "cpack -G DEB"
}
debs=("$build"/ravinelle_*.deb)
[ -f "${debs[0]}" ] && [ "${#debs[@]}" = 1 ] || fail "cpack made no single ravinelle_*.deb in $build"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = ravinelle ] || fail "$deb is not the package ravinelle"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6widgets6 fonts-dejavu-core qt6-translations-l10n; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "$deb does not depend on $package (Depends: $depends)"
done
[[ ", $(dpkg-deb -f "$deb" Recommends)," == *", qt6-wayland"[\ ,]* ]] || fail "$deb does not recommend qt6-wayland"
dpkg-deb -x "$deb" "$tmp/deb"
check_tree "$tmp/deb" /usr
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest version $changelog_version is not the package's $(dpkg-deb -f "$deb" Version)"

# A distribution's own check of the package: any error or warning fails (information tags pass).
echo "install: lintian $(basename "$deb")"
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || {
    sed 's/^/  /' "$tmp/lintian.log" >&2
    fail "lintian: errors or warnings in $deb"
}

if [ "$(id -u)" != 0 ]; then
    echo "install: SKIPPED installing $deb and starting it: that needs root" >&2
    exit 0
fi
if dpkg-query -W -f='${Status}' ravinelle 2>/dev/null | grep -q 'install ok installed'; then
    fail "the package ravinelle is already installed on this machine; remove it (dpkg --purge ravinelle) and run again"
fi
echo "install: dpkg -i $(basename "$deb")"
deb_installed=1
dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || {
    cat "$tmp/dpkg.log" >&2
    fail "dpkg -i $deb"
}
echo "install: start from the package's desktop entry"
run_from_entry "/usr/share/applications/$id.desktop"
dpkg --purge ravinelle >/dev/null
deb_installed=
echo "install: ok"
