#pragma once

#include <algorithm>
#include <cstdint>

#include "Color.h"
#include "PixelBuffer.h"

// A rectangle of pixels: of the main window's client area, or of a picture.
struct PixelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;  // 0 when nothing is in it
    std::int32_t height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A picture held top row first, left to right, one Color (0xAARRGGBB, alpha 0xFF) per pixel.
// A pixel that a picture file never reached (the file ends early, or run-length data skips it)
// holds 0 and shows as black: At() gives it as kBlack. An empty picture has width and height 0.
struct Bitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    PixelBuffer pixels;  // width * height entries, row-major from the top
    std::uint16_t bitsPerPixel =
        24;  // as stored in its file; 1-bit pictures are transparent in white

    bool Empty() const { return width == 0 || height == 0; }
    Color At(std::int32_t x, std::int32_t y) const
    {
        return Opaque(pixels[static_cast<std::size_t>(y) * width + x]);
    }
    void Set(std::int32_t x, std::int32_t y, Color color)
    {
        pixels[static_cast<std::size_t>(y) * width + x] = color;
    }
    static Color Opaque(Color stored) { return stored | kBlack; }  // 0, never reached, is black

    friend bool operator==(const Bitmap& a, const Bitmap& b)
    {
        return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel
               && a.pixels.size() == b.pixels.size()
               && std::equal(a.pixels.begin(), a.pixels.end(), b.pixels.begin(),
                             [](Color p, Color q) { return Opaque(p) == Opaque(q); });
    }
};
