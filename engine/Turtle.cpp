#include "Turtle.h"

#include <charconv>
#include <cmath>

Turtle Tortue;

namespace {

constexpr long double kPi = 3.1415926535897932385L;  // the long double nearest to pi

// 32-bit two's-complement sum, done in unsigned arithmetic so that it never overflows.
std::int32_t Wrap(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

struct Step {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// The rounded steps of a forward move by n. |n| <= 2^31, so each step fits in 64 bits;
// llrintl rounds half to even in the default rounding mode.
Step StepFor(std::int32_t cap, std::int32_t n)
{
    const long double angle = (static_cast<long double>(cap) * kPi) / 180;
    const long double distance = static_cast<long double>(n);
    return {llrintl(sinl(angle) * distance), llrintl(cosl(angle) * distance)};
}

// Turns clockwise by degrees (negative: anticlockwise). The remainder keeps this a constant-time
// step for any argument, and the heading comes out in 0..359 whatever it was before.
std::int32_t Turned(std::int32_t cap, std::int64_t degrees)
{
    std::int64_t heading = (static_cast<std::int64_t>(cap) + degrees % 360) % 360;
    if (heading < 0) heading += 360;
    return static_cast<std::int32_t>(heading);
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
