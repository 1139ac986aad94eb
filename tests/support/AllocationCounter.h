#pragma once

#include <cstddef>

// How many times operator new has run in this program so far (AllocationCounter.cpp replaces it).
std::size_t AllocationCount();
