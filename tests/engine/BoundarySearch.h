#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "SineTable.h"

// The distances at which a move along a sine or cosine is hard to round: exact searches over
// every distance 1..2^31 - 1, in integers.

// The distances d whose exact product value * d lies within one 64-bit rounding step (one unit
// in the last place of the product) of a half-integer, in increasing order. Empty when the value
// is too small for any product to reach one half; nullopt when the value is a multiple of one
// half (0.5 or 1 in size): every product is then exact, and with one half every odd distance
// lands on a half-integer.
std::optional<std::vector<std::int64_t>> DistancesNearHalf(const Extended& value);
