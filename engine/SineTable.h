#pragma once

#include <cstdint>

// A number in the x87 extended format: (negative ? -1 : 1) * significand * 2^exponent, the
// significand 0 or 64 bits long (2^63 <= significand < 2^64).
struct Extended {
    bool negative = false;
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
};

struct SineCosine {
    Extended sine;
    Extended cosine;
};

// For each heading 0..359, the sine and cosine of the extended angle (heading * pi) / 180,
// rounded to nearest at 64 bits (tools/make_sine_table writes SineTable.cpp).
extern const SineCosine kSineTable[360];
