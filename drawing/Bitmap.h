#pragma once

#include <cstdint>
#include <vector>

#include "Color.h"

// A picture held top row first, left to right, one Color (0xAARRGGBB, alpha 0xFF) per pixel.
// An empty picture has width and height 0.
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Color> pixels;  // width * height entries, row-major from the top
    std::uint16_t bitsPerPixel =
        24;  // as stored in its file; 1-bit pictures are transparent in white

    bool Empty() const { return width == 0 || height == 0; }
    Color At(std::int32_t x, std::int32_t y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    Color& At(std::int32_t x, std::int32_t y)
    {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};
