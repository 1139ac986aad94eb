#include "Raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Floor and ceiling of a / b for b > 0, in 128 bits (the products below reach 2^66).
i128 FloorDiv(i128 a, i128 b) {
    i128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
i128 CeilDiv(i128 a, i128 b) {
    i128 q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// A line seen along its longer (major) axis. Step i (0 <= i < steps) lights the pixel
// major0 + majorSign * i, minor0 + minorSign * offset(i), where offset(i) is i * minorLen / steps
// rounded to the nearest integer, halves away from the start:
//     offset(i) = floor((2 * i * minorLen + steps) / (2 * steps)).
// The offset never decreases, so the steps inside the raster form one span found by division.
struct MajorLine {
    i64 major0, minor0;
    int majorSign, minorSign;
    i64 steps;     // |major difference| > 0
    i64 minorLen;  // |minor difference| <= steps
    i64 majorSize, minorSize;  // the raster's extent along each axis

    // The first step whose offset is at least k.
    i128 FirstStepWithOffsetAtLeast(i128 k) const {
        if (k <= 0) return 0;
        if (minorLen == 0) return steps;  // never reached
        return CeilDiv((2 * k - 1) * steps, i128{2} * minorLen);
    }

    // Steps [first, last] whose pixels lie in the raster; empty when first > last.
    void VisibleSpan(i128& first, i128& last) const {
        first = 0;
        last = steps - 1;
        // Along the major axis: 0 <= major0 + majorSign * i <= majorSize - 1.
        const i128 majorLo = majorSign > 0 ? i128{-major0} : i128{major0} - (majorSize - 1);
        const i128 majorHi = majorSign > 0 ? i128{majorSize - 1} - major0 : i128{major0};
        first = std::max(first, majorLo);
        last = std::min(last, majorHi);
        // Along the minor axis, the same bounds on offset(i).
        const i128 offLo = minorSign > 0 ? i128{-minor0} : i128{minor0} - (minorSize - 1);
        const i128 offHi = minorSign > 0 ? i128{minorSize - 1} - minor0 : i128{minor0};
        if (offHi < 0) {
            last = -1;
            return;
        }
        first = std::max(first, FirstStepWithOffsetAtLeast(offLo));
        last = std::min(last, FirstStepWithOffsetAtLeast(offHi + 1) - 1);
    }
};

}  // namespace

Raster::Raster(std::int32_t width, std::int32_t height) {
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height, kWhite);
}

void Raster::MoveTo(std::int32_t x, std::int32_t y) {
    current_ = {x, y};
}

void Raster::LineTo(std::int32_t x, std::int32_t y) {
    const Point from = current_;
    current_ = {x, y};

    const i64 dx = i64{x} - from.x;
    const i64 dy = i64{y} - from.y;
    const i64 adx = std::llabs(dx);
    const i64 ady = std::llabs(dy);
    if (adx != 0 || ady != 0) {
        const bool xMajor = adx >= ady;
        MajorLine line{};
        if (xMajor) {
            line = {from.x, from.y, dx < 0 ? -1 : 1, dy < 0 ? -1 : 1, adx, ady,
                    image_.width, image_.height};
        } else {
            line = {from.y, from.x, dy < 0 ? -1 : 1, dx < 0 ? -1 : 1, ady, adx,
                    image_.height, image_.width};
        }
        i128 first = 0;
        i128 last = -1;
        line.VisibleSpan(first, last);
        if (first <= last) {
            // Offset and remainder at the first visible step, then plain Bresenham stepping.
            const i64 twoSteps = 2 * line.steps;
            const i128 num = 2 * first * line.minorLen + line.steps;
            i64 offset = static_cast<i64>(FloorDiv(num, twoSteps));
            i64 rest = static_cast<i64>(num - i128{offset} * twoSteps);
            for (i64 i = static_cast<i64>(first); i <= static_cast<i64>(last); ++i) {
                const i64 major = line.major0 + line.majorSign * i;
                const i64 minor = line.minor0 + line.minorSign * offset;
                const i64 px = xMajor ? major : minor;
                const i64 py = xMajor ? minor : major;
                // The span is exact; the check only keeps any slip from writing outside the picture.
                if (px >= 0 && px < image_.width && py >= 0 && py < image_.height)
                    image_.At(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)) = kBlack;
                rest += 2 * line.minorLen;
                if (rest >= twoSteps) {
                    rest -= twoSteps;
                    ++offset;
                }
            }
        }
    }
    if (repaintRequested) repaintRequested();
}

void Raster::SetPixel(std::int32_t x, std::int32_t y, Color color) {
    if (x >= 0 && x < image_.width && y >= 0 && y < image_.height) image_.At(x, y) = color;
    if (repaintRequested) repaintRequested();
}

void Raster::Clear() {
    std::fill(image_.pixels.begin(), image_.pixels.end(), kWhite);
    if (repaintRequested) repaintRequested();
}
