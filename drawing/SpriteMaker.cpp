#include "SpriteMaker.h"

#include <cmath>
#include <numbers>

#include "TurtlePicture.h"

namespace {

// Each destination pixel is the majority of kSub x kSub sample points, each turned back onto the
// built-in picture; the points sit off the pixel edges, so quarter turns map pixel onto pixel.
constexpr int kSub = 4;

struct Turn {
    double cos = 1.0;
    double sin = 0.0;
};

Turn TurnOf(std::int32_t degrees)
{
    const std::int32_t d = ((degrees % 360) + 360) % 360;
    switch (d) {  // exact, where the library's sine might leave a rounding error
    case 0: return {1.0, 0.0};
    case 90: return {0.0, 1.0};
    case 180: return {-1.0, 0.0};
    case 270: return {0.0, -1.0};
    default: {
        const double a = d * std::numbers::pi / 180.0;
        return {std::cos(a), std::sin(a)};
    }
    }
}

}  // namespace

Bitmap MakeSpritePicture(std::int32_t degrees)
{
    const Bitmap& source = BuiltInTurtle();
    // The centre pixel (13, 13), a whole number, so that quarter turns stay on the grid.
    const std::int32_t centreX = (source.width - 1) / 2;
    const std::int32_t centreY = (source.height - 1) / 2;
    const double cx = centreX;
    const double cy = centreY;
    const Turn t = TurnOf(degrees);

    Bitmap out;
    out.width = source.width;
    out.height = source.height;
    out.bitsPerPixel = 24;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, kWhite);
    for (std::int32_t y = 0; y < out.height; ++y) {
        for (std::int32_t x = 0; x < out.width; ++x) {
            int black = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    // Rows grow downwards, so this turns the point back counter-clockwise on
                    // screen.
                    const double dx = x + (sx + 0.5) / kSub - 0.5 - cx;
                    const double dy = y + (sy + 0.5) / kSub - 0.5 - cy;
                    const double srcX = cx + dx * t.cos + dy * t.sin;
                    const double srcY = cy - dx * t.sin + dy * t.cos;
                    const std::int32_t px = static_cast<std::int32_t>(std::floor(srcX + 0.5));
                    const std::int32_t py = static_cast<std::int32_t>(std::floor(srcY + 0.5));
                    if (px >= 0 && px < source.width && py >= 0 && py < source.height
                        && source.At(px, py) == kBlack)
                        ++black;
                }
            }
            if (2 * black > kSub * kSub) out.Set(x, y, kBlack);
        }
    }
    out.Set(0, out.height - 1, kWhite);  // the sprite's transparent colour
    return out;
}
