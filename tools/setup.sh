#!/usr/bin/env bash
# Installs what building and testing Ravinelle needs, with apt-get, only when something is missing.
# Sourced by run.sh and test.sh; safe to run again (quick when everything is there).
set -euo pipefail

RAVINELLE_PACKAGES=(
    g++ cmake ninja-build pkg-config                  # the build
    qt6-base-dev libgl-dev                            # the windows (Qt 6 Widgets; Qt's CMake files need the GL headers)
    qt6-base-private-dev                              # the accessibility test switches Qt's accessibility on
    qt6-qpa-plugins fontconfig                        # Qt's X11 and offscreen platforms, font look-up
    libgtest-dev libgmock-dev                         # unit tests
    libbenchmark-dev                                  # bench/
    clang libclang-rt-14-dev                          # libFuzzer and the sanitizer build
    fonts-dejavu-core                                 # the stand-ins for the Windows fonts
    xvfb xauth xdotool x11-apps x11-utils imagemagick # end-to-end test in a real X window
    desktop-file-utils appstream dpkg-dev file        # checks of the installed desktop entry and metainfo; the .deb (cpack needs file)
    python3-tk                                        # bench/startup.sh compares against a Python turtle window
)

missing=()
for p in "${RAVINELLE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: these Debian packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
