# Sourced by the scripts that build the page (tools/test-stages/web.sh, serve.sh, bench.sh):
# Emscripten as Debian packages it.
#   emcmake_configure DIR [CMAKE ARGUMENTS...]   configures DIR for WebAssembly

# Emscripten's optimizer runs on Node.js and needs Debian's own Node modules, which another
# Node.js on the path does not find by itself.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

emcmake_configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" "$@" >/dev/null
}
