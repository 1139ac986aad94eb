#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "SineTable.h"

// The distances at which a move along a sine or cosine is hard to round: exact searches over
// every distance 1..2^31 - 1, in integers.

// The distances d whose exact product value * d lies within one 64-bit rounding step (one unit
// in the last place of the product) of a half-integer, in increasing order. Empty when the value
// is too small for any product to reach one half; nullopt when the value is itself a multiple of
// one half, so that every odd distance lands exactly on a half-integer.
std::optional<std::vector<std::int64_t>> DistancesNearHalf(const Extended& value);

// Whether rounding value * d straight to an integer gives another step than rounding it first to
// 64 significant bits, then to an integer (both half to even); d in 1..2^31.
bool DoubleRoundingDiffers(const Extended& value, std::int64_t d);
