#pragma once

#include <cstdint>

// A pixel as 0xAARRGGBB; the raster and the pictures keep alpha at 0xFF.
using Color = std::uint32_t;

inline constexpr Color kWhite = 0xFFFFFFFFu;
inline constexpr Color kBlack = 0xFF000000u;
