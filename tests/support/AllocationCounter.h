#pragma once

#include <cstddef>

// How many times operator new has run in this program so far (AllocationCounter.cpp replaces it).
std::size_t AllocationCount();
// How many bytes operator new has been asked for so far, in all.
std::size_t AllocatedBytes();
// How many bytes the program's own code has asked of calloc (a picture's pixels), in all: counted
// only in a program linked with -Wl,--wrap=calloc, which CallocCounted() tells once calloc ran.
std::size_t CallocBytes();
bool CallocCounted();
