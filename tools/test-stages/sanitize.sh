#!/usr/bin/env bash
# The unit and window tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (GCC) in build-asan/. Any report fails the run: every sanitizer stops the test at its first
# finding, leaks included. tools/lsan.supp names the third-party libraries whose own leaks
# LeakSanitizer is told to pass over; our code is never in it.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/../.."
checkout=$PWD

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$checkout/tools/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-asan -G Ninja -DRAVINELLE_SANITIZE=ON -DRAVINELLE_APP=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The whole tree, so that every test program is there; the tools that run during the build run
# under the same options.
cmake --build build-asan -j"$(nproc)"
# The unit and window tests. The real-window tests (e2e, install, wayland) stay with the normal
# build: there the program loads the desktop's libraries (D-Bus among them), whose own leaks
# LeakSanitizer would report as the program's.
ctest --test-dir build-asan -L 'unit|window' --output-on-failure -j"$(nproc)"
