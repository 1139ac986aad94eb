#include "Turtle.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "SineTable.h"

Turtle Tortue;

namespace {

// 32-bit two's-complement sum, done in unsigned arithmetic so that it never overflows.
std::int32_t Wrap(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

struct Step {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

using Wide = unsigned __int128;

// Rounds v * 2^-shift to an integer, half to even.
Wide RoundedShift(Wide v, int shift)
{
    if (shift <= 0) return v;
    if (shift >= 128) return 0;  // v < 2^96 in every use: far below one half
    const Wide kept = v >> shift;
    const Wide dropped = v & ((Wide {1} << shift) - 1);
    const Wide half = Wide {1} << (shift - 1);
    return kept + (dropped > half || (dropped == half && (kept & 1) != 0) ? 1 : 0);
}

int BitLength(Wide v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// The step of a move by n along a sine or cosine, as the extended format computes it: the
// product rounded to a 64-bit significand, then to an integer, both half to even. The magnitude
// is rounded and the sign put back, which is the same since both roundings are symmetric.
// |n| <= 2^31 and |value| <= 1, so the product has at most 96 bits, its rounding drops at most 32
// of them, and at least 31 remain to drop to reach an integer.
std::int64_t StepAlong(const Extended& value, std::int32_t n)
{
    const std::uint64_t distance =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const Wide product = Wide {value.significand} * distance;
    const int dropped = std::max(BitLength(product) - 64, 0);
    const Wide significand = RoundedShift(product, dropped);  // times 2^(exponent + dropped)
    const auto magnitude =
        static_cast<std::int64_t>(RoundedShift(significand, -value.exponent - dropped));
    return value.negative != (n < 0) ? -magnitude : magnitude;
}

// Turns clockwise by degrees (negative: anticlockwise). The remainder keeps this a constant-time
// step for any argument, and the heading comes out in 0..359 whatever it was before.
std::int32_t Turned(std::int32_t cap, std::int64_t degrees)
{
    std::int64_t heading = (static_cast<std::int64_t>(cap) + degrees % 360) % 360;
    if (heading < 0) heading += 360;
    return static_cast<std::int32_t>(heading);
}

// The rounded steps of a forward move by n. The heading is always 0..359 after a turn; one set
// directly outside that range moves along the same direction rather than outside the table.
Step StepFor(std::int32_t cap, std::int32_t n)
{
    const SineCosine& angle = kSineTable[cap >= 0 && cap < 360 ? cap : Turned(cap, 0)];
    return {StepAlong(angle.sine, n), StepAlong(angle.cosine, n)};
}

}  // namespace

void Turtle::Reset()
{
    Cap = 0;
    X = 0;
    Y = 0;
}

void Turtle::MoveForward(std::int32_t n)
{
    const Step step = StepFor(Cap, n);
    X = Wrap(X, step.dx);
    Y = Wrap(Y, step.dy);
}

void Turtle::MoveBack(std::int32_t n)
{
    const Step step = StepFor(Cap, n);
    X = Wrap(X, -step.dx);
    Y = Wrap(Y, -step.dy);
}

void Turtle::TurnRight(std::int32_t n)
{
    Cap = Turned(Cap, n);
}

void Turtle::TurnLeft(std::int32_t n)
{
    Cap = Turned(Cap, -static_cast<std::int64_t>(n));
}

void Turtle::ChooseSpritePicture()
{
    CapImage = static_cast<std::int32_t>((static_cast<std::int64_t>(Cap) + 5) / 10 * 10);
    char digits[12];
    const auto length = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, CapImage).ptr - digits);
    NumImage.assign(length == 1 ? "00" : length == 2 ? "0" : "");
    NumImage.append(digits, length);
    NomImage.assign("Tortue").append(NumImage).append(".bmp");
}

Point Turtle::DrawingPoint(std::int32_t w, std::int32_t h) const
{
    return {Wrap(w / 2, X), Wrap(h / 2, -static_cast<std::int64_t>(Y))};
}

Point Turtle::SpritePosAfterMove(std::int32_t w, std::int32_t h) const
{
    const Point p = DrawingPoint(w, h);
    return {Wrap(p.x, -7), Wrap(p.y, -7)};
}

Point Turtle::SpritePosAtRest(std::int32_t w, std::int32_t h)
{
    return {w / 2, h / 2};
}
