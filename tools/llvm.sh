# The one LLVM release the checks and the fuzz build use, sourced by the scripts that need it.
# Version 19 is the newest that Debian 12 (bookworm) and Debian 13 (trixie) both carry, so that
# clang-format lays out, clang-tidy checks and the sanitizer runtime behaves the same on both;
# each release's default clang (14 on Debian 12, 19 on Debian 13) would not.
# shellcheck shell=bash
LLVM_VERSION=19
CLANG=clang-$LLVM_VERSION
CLANGXX=clang++-$LLVM_VERSION
CLANG_FORMAT=clang-format-$LLVM_VERSION
CLANG_TIDY=clang-tidy-$LLVM_VERSION
LLVM_PACKAGES=("clang-$LLVM_VERSION" "libclang-rt-$LLVM_VERSION-dev" "clang-format-$LLVM_VERSION" "clang-tidy-$LLVM_VERSION")
