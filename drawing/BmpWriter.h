#pragma once

#include <cstdint>
#include <vector>

#include "Bitmap.h"

// A plain 24-bit bottom-up Windows BMP of the picture (BITMAPINFOHEADER, rows padded to 4 bytes).
std::vector<std::uint8_t> WriteBmp24(const Bitmap& picture);
