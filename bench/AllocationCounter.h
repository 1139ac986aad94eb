#pragma once

#include <cstddef>

// How many times operator new has run in this program so far (this program replaces it).
std::size_t AllocationCount();
