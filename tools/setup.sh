#!/usr/bin/env bash
# Installs the Debian packages Ravinelle needs, with apt-get, only when something is missing; safe to
# run again (quick when everything is there).
#   tools/setup.sh run    what building and running the program needs (run.sh)
#   tools/setup.sh web    what building and serving the page needs (serve.sh)
#   tools/setup.sh test   that and every tool of the tests, the checks and the benchmarks (test.sh,
#                         bench.sh); also the default
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/llvm.sh"

RUN_PACKAGES=(
    g++ cmake ninja-build        # the build
    qt6-base-dev libgl-dev       # Qt 6 Widgets (Qt's CMake files need the GL headers)
    qt6-qpa-plugins qt6-wayland  # Qt's X11 and offscreen platforms; its native Wayland platform
    fontconfig fonts-dejavu-core # font look-up, the stand-ins for the Windows fonts
    qt6-translations-l10n        # Qt's own texts (context menus) in French
)
WEB_PACKAGES=(
    cmake ninja-build # the build
    emscripten nodejs # C++ to WebAssembly (its optimizer runs on Node.js)
    python3           # web/serve.py, the page's server on 127.0.0.1
)
TEST_PACKAGES=(
    qt6-base-private-dev                            # the accessibility test switches Qt's accessibility on
    libgtest-dev libgmock-dev                       # unit tests
    libbenchmark-dev                                # bench/
    libmpfr-dev                                     # tools/make_sine_table, to check the committed sine table
    "${LLVM_PACKAGES[@]}"                           # one LLVM (tools/llvm.sh): libFuzzer, the code style checks
    shfmt git                                       # ... shell layout, over the files git tracks; the release
    python3-pytest python3-pil                      # the real-window tests (tests/desktop); screenshots read with Pillow
    python3-gi gir1.2-glib-2.0                      # ... desktop entries read and launched through GLib
    xvfb xdotool x11-utils                          # ... in a real X window, keys typed (xdotool), window class (xprop)
    xclip                                           # ... a long line pasted through the clipboard
    xauth                                           # ... xvfb-run, the display of the Windows program's unit tests
    weston                                          # ... on Wayland: a headless compositor and its screenshooter
    dbus-daemon at-spi2-core python3-pyatspi        # ... driven over the accessibility bus (AT-SPI)
    orca speech-dispatcher espeak-ng                # ... heard through a real screen reader (test_orca.py)
    speech-dispatcher-espeak-ng bsdutils            # ... speaking with espeak-ng; script, Orca's terminal
    desktop-file-utils appstream dpkg-dev file      # checks of the installed desktop entry and metainfo; the .deb (cpack needs file)
    lintian man-db bsdextrautils                    # the .deb checked as a distribution would; its manual page (man, col)
    diffoscope-minimal                              # where two builds of a download differ (reproducible stage)
    python3-tk                                      # bench/startup.sh compares against a Python turtle window
    nginx-light                                     # the page behind a real web server (Range requests), tests/desktop/test_web_servers.py
    g++-aarch64-linux-gnu qemu-user                 # the arm64 cross build (build-arm64), its tests run under qemu-aarch64
    qt6-base-dev:arm64 libgl-dev:arm64              # ... Qt 6 Widgets for arm64, beside the machine's own (multiarch)
    qt6-base-private-dev:arm64                      # ... the accessibility test
    qt6-qpa-plugins:arm64                           # ... the offscreen platform of the window tests
    libgtest-dev:arm64 libgmock-dev:arm64           # ... the unit tests
    mingw-w64 g++-mingw-w64-x86-64-posix googletest # the Windows build (build-win64) and its unit tests
    wine wine64 nsis                                # ... run under Wine; its installer
    "${WEB_PACKAGES[@]}" googletest                 # the page (build-web) and its unit tests under Node.js
    chromium chromium-driver python3-selenium       # ... the page in headless Chromium
    firefox-esr python3-websocket                   # ... in headless Firefox, over its WebDriver BiDi
    webkit2gtk-driver                               # ... in WebKitGTK's MiniBrowser (Safari's engine), on Xvfb
)

case ${1:-test} in
    run) packages=("${RUN_PACKAGES[@]}") ;;
    web) packages=("${WEB_PACKAGES[@]}") ;;
    test) packages=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
    *)
        echo "usage: tools/setup.sh [run|web|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: these Debian packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    # Packages of another architecture (name:arch) come from the same mirror through multiarch:
    # dpkg must know the architecture before apt reads its lists again.
    native=$(dpkg --print-architecture)
    for p in "${missing[@]}"; do
        [[ $p == *:* ]] || continue
        arch=${p##*:}
        if [ "$arch" != "$native" ] && ! dpkg --print-foreign-architectures | grep -qxF "$arch"; then
            echo "setup: adding the architecture $arch (multiarch)"
            dpkg --add-architecture "$arch"
        fi
    done
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
