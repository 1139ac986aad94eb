#pragma once

#include <cstdint>
#include <cstdlib>

#include "Bitmap.h"

// Two independent ways of drawing the raster's line, for checking the clipped one.
// Tie rule of both: where the line passes halfway between two pixels of the minor axis, the one
// farther from the start is lit.

// The textbook integer Bresenham loop on an unbounded plane, every pixel handed to plot(x, y).
// Cost grows with the line's length: use it only for lines of a few million steps at most.
template<class Plot>
void BruteForceLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Plot plot)
{
    const std::int64_t adx = std::llabs(x1 - x0);
    const std::int64_t ady = std::llabs(y1 - y0);
    const std::int64_t sx = x1 < x0 ? -1 : 1;
    const std::int64_t sy = y1 < y0 ? -1 : 1;
    if (adx >= ady) {
        std::int64_t d = 2 * ady - adx;
        for (std::int64_t i = 0, y = y0; i < adx; ++i) {
            plot(x0 + sx * i, y);
            if (d >= 0) {
                y += sy;
                d -= 2 * adx;
            }
            d += 2 * ady;
        }
    } else {
        std::int64_t d = 2 * adx - ady;
        for (std::int64_t i = 0, x = x0; i < ady; ++i) {
            plot(x, y0 + sy * i);
            if (d >= 0) {
                x += sx;
                d -= 2 * ady;
            }
            d += 2 * adx;
        }
    }
}

// The same line drawn from its closed form: step i along the major axis lies at minor offset
// round(i * minorLength / steps), halves up. Only the steps whose major coordinate falls inside
// the picture are evaluated, so any length costs the same.
inline void ClosedFormLine(Bitmap& picture, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                           std::int64_t y1, Color color)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = std::llabs(xMajor ? dx : dy);
    const std::int64_t minorLen = std::llabs(xMajor ? dy : dx);
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorSize = xMajor ? picture.width : picture.height;
    for (std::int64_t major = 0; major < majorSize; ++major) {
        const std::int64_t i = (major - majorStart) * majorSign;
        if (i < 0 || i >= steps) continue;
        const __int128 offset = (__int128 {2} * i * minorLen + steps) / (__int128 {2} * steps);
        const __int128 minor = minorStart + minorSign * offset;
        const __int128 x = xMajor ? __int128 {major} : minor;
        const __int128 y = xMajor ? minor : __int128 {major};
        if (x >= 0 && x < picture.width && y >= 0 && y < picture.height)
            picture.Set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), color);
    }
}
