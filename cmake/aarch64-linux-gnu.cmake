# Cross-builds Ravinelle for 64-bit ARM Linux on a Debian machine of another architecture:
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
# The compiler is Debian's g++-aarch64-linux-gnu; Qt, GoogleTest and every other library are the
# Debian arm64 packages, installed beside the machine's own through multiarch (tools/setup.sh
# arm64), so they live in /usr/lib/aarch64-linux-gnu and no separate system root is needed. Qt's
# code generators (moc, rcc, uic) are the machine's own. The programs built here, the tests among
# them, run under qemu-aarch64 (Debian's qemu-user): ctest and the build steps that run a program
# of the build call it through CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RAVINELLE_TARGET_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${RAVINELLE_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${RAVINELLE_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${RAVINELLE_TARGET_TRIPLET})

# Libraries, headers and CMake packages of the target only; programs (moc, qemu) of the machine.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 packages' .pc files, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${RAVINELLE_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)

# Qt's tools are the machine's own Qt, of the same version, in its multiarch folder.
set(QT_HOST_PATH /usr CACHE PATH "the prefix of the Qt whose moc, rcc and uic the build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake
    CACHE PATH "the CMake packages of that Qt")

# The arm64 dynamic loader and libraries are those of the multiarch packages, at their usual
# places, which qemu finds from the root folder.
find_program(RAVINELLE_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RAVINELLE_QEMU} -L /)

# The .deb made from this build (cpack -G DEB) is for Debian's arm64, not the machine's architecture.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
