#include "Raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Floor and ceiling of a / b for b > 0, in 128 bits (the products below reach 2^66).
i128 FloorDiv(i128 a, i128 b)
{
    i128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
i128 CeilDiv(i128 a, i128 b)
{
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
    i64 steps;                 // |major difference| > 0
    i64 minorLen;              // |minor difference| <= steps
    i64 majorSize, minorSize;  // the raster's extent along each axis

    // The first step whose offset is at least k.
    i128 FirstStepWithOffsetAtLeast(i128 k) const
    {
        if (k <= 0) return 0;
        if (minorLen == 0) return steps;  // never reached
        return CeilDiv((2 * k - 1) * steps, i128 {2} * minorLen);
    }

    // Steps [first, last] whose pixels lie in the raster; empty when first > last.
    void VisibleSpan(i128& first, i128& last) const
    {
        first = 0;
        last = steps - 1;
        // Along the major axis: 0 <= major0 + majorSign * i <= majorSize - 1.
        const i128 majorLo = majorSign > 0 ? i128 {-major0} : i128 {major0} - (majorSize - 1);
        const i128 majorHi = majorSign > 0 ? i128 {majorSize - 1} - major0 : i128 {major0};
        first = std::max(first, majorLo);
        last = std::min(last, majorHi);
        // Along the minor axis, the same bounds on offset(i).
        const i128 offLo = minorSign > 0 ? i128 {-minor0} : i128 {minor0} - (minorSize - 1);
        const i128 offHi = minorSign > 0 ? i128 {minorSize - 1} - minor0 : i128 {minor0};
        if (offHi < 0) {
            last = -1;
            return;
        }
        first = std::max(first, FirstStepWithOffsetAtLeast(offLo));
        last = std::min(last, FirstStepWithOffsetAtLeast(offHi + 1) - 1);
    }
};

}  // namespace

Raster::Raster(std::int32_t width, std::int32_t height)
{
    image_.width = std::max(width, 0);
    image_.height = std::max(height, 0);
    image_.pixels.reserve(static_cast<std::size_t>(image_.width) * image_.height);
    ChangedAll();
}

void Raster::Changed(std::int32_t x, std::int32_t y)
{
    if (changedRight_ < changedLeft_) {
        changedLeft_ = changedRight_ = x;
        changedTop_ = changedBottom_ = y;
        return;
    }
    changedLeft_ = std::min(changedLeft_, x);
    changedRight_ = std::max(changedRight_, x);
    changedTop_ = std::min(changedTop_, y);
    changedBottom_ = std::max(changedBottom_, y);
}

void Raster::ChangedAll()
{
    if (image_.width <= 0 || image_.height <= 0) return;
    Changed(0, 0);
    Changed(image_.width - 1, image_.height - 1);
}

PixelRect Raster::TakeChanges()
{
    PixelRect changed;
    if (changedRight_ >= changedLeft_) {
        changed = {changedLeft_, changedTop_, changedRight_ - changedLeft_ + 1,
                   changedBottom_ - changedTop_ + 1};
    }
    changedRight_ = -1;
    changedLeft_ = 0;
    return changed;
}

void Raster::WriteOut() const
{
    if (Blank())
        image_.pixels.assign(static_cast<std::size_t>(image_.width) * image_.height, kWhite);
}

const Bitmap& Raster::Image() const
{
    WriteOut();
    return image_;
}

void Raster::MoveTo(std::int32_t x, std::int32_t y)
{
    current_ = {x, y};
}

void Raster::LineTo(std::int32_t x, std::int32_t y)
{
    const Point from = current_;
    current_ = {x, y};

    const i64 dx = i64 {x} - from.x;
    const i64 dy = i64 {y} - from.y;
    const i64 adx = std::llabs(dx);
    const i64 ady = std::llabs(dy);
    if (adx != 0 || ady != 0) {
        const bool xMajor = adx >= ady;
        MajorLine line {};
        if (xMajor) {
            line = {from.x, from.y, dx < 0 ? -1 : 1, dy < 0 ? -1 : 1,
                    adx,    ady,    image_.width,    image_.height};
        } else {
            line = {from.y, from.x, dy < 0 ? -1 : 1, dx < 0 ? -1 : 1,
                    ady,    adx,    image_.height,   image_.width};
        }
        i128 first = 0;
        i128 last = -1;
        line.VisibleSpan(first, last);
        if (first <= last) {
            // Offset and remainder at the first visible step, then plain Bresenham stepping.
            const i64 twoSteps = 2 * line.steps;
            const i128 num = 2 * first * line.minorLen + line.steps;
            const i64 offset = static_cast<i64>(FloorDiv(num, twoSteps));
            i64 rest = static_cast<i64>(num - i128 {offset} * twoSteps);
            const i64 lastOffset =
                static_cast<i64>(FloorDiv(2 * last * line.minorLen + line.steps, twoSteps));
            const i64 w = image_.width;
            auto index = [&](i128 step, i64 off) -> i64 {  // the pixel of a step, or -1 outside
                const i128 major = line.major0 + line.majorSign * step;
                const i128 minor = line.minor0 + line.minorSign * i128 {off};
                const i128 px = xMajor ? major : minor;
                const i128 py = xMajor ? minor : major;
                if (px < 0 || px >= w || py < 0 || py >= image_.height) return -1;
                return static_cast<i64>(py * w + px);
            };
            // Both coordinates move one way along the span, so its two ends inside the raster
            // put every pixel between them inside, and bound what it writes; the loop then only
            // steps an index.
            i64 at = index(first, offset);
            const i64 end = index(last, lastOffset);
            if (at >= 0 && end >= 0) {
                Changed(static_cast<std::int32_t>(at % w), static_cast<std::int32_t>(at / w));
                Changed(static_cast<std::int32_t>(end % w), static_cast<std::int32_t>(end / w));
                const i64 majorStride = line.majorSign * (xMajor ? 1 : w);
                const i64 minorStride = line.minorSign * (xMajor ? w : 1);
                WriteOut();
                Color* pixels = image_.pixels.data();
                for (i64 n = static_cast<i64>(last - first);; --n) {
                    pixels[at] = kBlack;
                    if (n == 0) break;
                    at += majorStride;
                    rest += 2 * line.minorLen;
                    if (rest >= twoSteps) {
                        rest -= twoSteps;
                        at += minorStride;
                    }
                }
            }
        }
    }
    if (repaintRequested) repaintRequested();
}

void Raster::SetPixel(std::int32_t x, std::int32_t y, Color color)
{
    if (x >= 0 && x < image_.width && y >= 0 && y < image_.height) {
        WriteOut();
        image_.Set(x, y, color);
        Changed(x, y);
    }
    if (repaintRequested) repaintRequested();
}

void Raster::Clear()
{
    ChangedAll();
    if (Blank())
        WriteOut();  // as costly as clearing a drawn raster
    else
        std::fill(image_.pixels.begin(), image_.pixels.end(), kWhite);
    if (repaintRequested) repaintRequested();
}
