#include "ButtonGlyph.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The program's own pictures, compiled in as the desktop programs have them.
#include "BBCLOSE.xpm"
#include "BBHELP.xpm"
#include "Page.h"

using emscripten::val;

namespace {

constexpr int kGlyphSize = 18;

// The left picture of an XPM strip of one character a pixel and "c #RRGGBB" colours, as bytes R,
// G, B, A for the canvas; the strip's bottom-left colour left transparent.
std::vector<std::uint8_t> LeftPicture(const char* const* xpm)
{
    const std::string header = xpm[0];
    char* end = nullptr;
    const long width = std::strtol(header.c_str(), &end, 10);
    const long height = std::strtol(end, &end, 10);
    const long colors = std::strtol(end, &end, 10);
    std::array<std::uint32_t, 256> rgbOf {};
    for (long i = 0; i < colors; ++i) {
        const std::string line = xpm[1 + i];
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            rgbOf[static_cast<unsigned char>(line[0])] =
                static_cast<std::uint32_t>(std::strtoul(line.c_str() + hash + 1, nullptr, 16));
    }
    const char* const* rows = xpm + 1 + colors;
    const std::uint32_t transparent = rgbOf[static_cast<unsigned char>(rows[height - 1][0])];
    std::vector<std::uint8_t> rgba(kGlyphSize * kGlyphSize * 4, 0);
    for (int y = 0; y < kGlyphSize && y < height; ++y) {
        for (int x = 0; x < kGlyphSize && x < width; ++x) {
            const std::uint32_t rgb = rgbOf[static_cast<unsigned char>(rows[y][x])];
            if (rgb == transparent) continue;
            std::uint8_t* pixel = &rgba[(y * kGlyphSize + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
            pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
            pixel[2] = static_cast<std::uint8_t>(rgb);
            pixel[3] = 0xFF;
        }
    }
    return rgba;
}

}  // namespace

void PaintGlyph(const val& canvas, Glyph glyph)
{
    Page::PutPixels(canvas, LeftPicture(glyph == Glyph::kClose ? BBCLOSE : BBHELP), kGlyphSize,
                    kGlyphSize);
}
