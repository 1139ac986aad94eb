/*
 * Exercises the Turtle's state without any window: moves, turns, the choice of sprite picture,
 * Reset, and the conversion to drawing and sprite coordinates. Tables of cases feed the
 * parameterized tests, while loops over all 360 headings check relations that must hold
 * everywhere. Most tests build their own Turtle through At; only the first reads the global
 * Tortue. Headings run clockwise from 0 at the top, X grows to the right and Y upwards, and
 * positions wrap as 32-bit integers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Turtle.h"

namespace {

Turtle At(std::int32_t cap, std::int32_t x = 0, std::int32_t y = 0)
{
    Turtle t;
    t.Cap = cap;
    t.X = x;
    t.Y = y;
    return t;
}

// Holds only while nothing else in the same process has changed the global object before this test
// runs.
TEST(TurtleTest, GlobalTurtleStartsAtItsInitialValues)
{
    EXPECT_EQ(Tortue.Cap, 0);
    EXPECT_EQ(Tortue.X, 0);
    EXPECT_EQ(Tortue.Y, 0);
    EXPECT_TRUE(Tortue.CrayonBaisse);
    EXPECT_EQ(Tortue.CapImage, 0);
    EXPECT_EQ(Tortue.NumImage, "");
    EXPECT_EQ(Tortue.NomImage, "");
}

// Takes the exact 64-bit sum and keeps its low 32 bits, so the expected value is formed without
// signed overflow: 1000 + 2147483647 = 2147484647 becomes -2147482649.
std::int32_t Wrapped(std::int64_t sum)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

struct MoveCase {
    const char* name;
    std::int32_t cap;
    std::int32_t n;
    std::int32_t dx;
    std::int32_t dy;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << "heading " << c.cap << ", n " << c.n;
}

class MoveTest : public testing::TestWithParam<MoveCase> { };

// Starting away from the origin shows that steps are added to the position instead of replacing
// it. The step dx, dy is the same for both directions; only its sign differs.
TEST_P(MoveTest, ForwardAddsTheRoundedStepsAndBackSubtractsThem)
{
    const MoveCase& c = GetParam();
    Turtle forward = At(c.cap, 1000, -1000);
    forward.MoveForward(c.n);
    EXPECT_EQ(forward.X, Wrapped(1000 + std::int64_t {c.dx}));
    EXPECT_EQ(forward.Y, Wrapped(-1000 + std::int64_t {c.dy}));
    EXPECT_EQ(forward.Cap, c.cap);

    Turtle back = At(c.cap, 1000, -1000);
    back.MoveBack(c.n);
    EXPECT_EQ(back.X, Wrapped(1000 - std::int64_t {c.dx}));
    EXPECT_EQ(back.Y, Wrapped(-1000 - std::int64_t {c.dy}));
}

const MoveCase kMoveCases[] = {
    {"Up", 0, 100, 0, 100},
    {"Right", 90, 100, 100, 0},  // cos 90 is a tiny number, not 0; its product rounds to 0
    {"Down", 180, 100, 0, -100},
    {"Left", 270, 100, -100, 0},
    {"Diagonal", 45, 100, 71, 71},
    {"DiagonalShort", 45, 10, 7, 7},
    {"Thirty", 30, 100, 50, 87},
    {"Ten", 10, 100, 17, 98},
    {"DownRight", 135, 50, 35, -35},
    {"ByZero", 45, 0, 0, 0},
    {"Negative", 0, -10, 0, -10},
    // sinl at 150 degrees is exactly one half: halves go to the even neighbour.
    {"HalfToEvenDown", 150, 5, 2, -4},
    {"HalfToEvenUp", 150, 7, 4, -6},
    {"HalfOfOneIsZero", 150, 1, 0, -1},
    {"LongestUp", 0, 2147483647, 0, 2147483647},
    {"LongestRight", 90, 2147483647, 2147483647, 0},
};

// The name field becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MoveTest, testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs rounding that is symmetric about zero: at heading 150, n 5 gives 2.5 and -5 gives -2.5,
// which go to 2 and -2. Rounding halves upwards would give 3 and -2.
TEST(MoveTest, BackByNEndsWhereForwardByMinusNDoes)
{
    for (std::int32_t cap = 0; cap < 360; ++cap) {
        for (std::int32_t n : {1, 3, 5, 7, 99, 12345, 2147483647}) {
            Turtle back = At(cap);
            back.MoveBack(n);
            Turtle forward = At(cap);
            forward.MoveForward(-n);
            ASSERT_EQ(back.X, forward.X) << "heading " << cap << ", n " << n;
            ASSERT_EQ(back.Y, forward.Y) << "heading " << cap << ", n " << n;
        }
    }
}

TEST(MoveTest, PositionWrapsAsThirtyTwoBits)
{
    Turtle t = At(90, 2147483647, 0);
    t.MoveForward(1);
    EXPECT_EQ(t.X, INT32_MIN);
    t.MoveBack(1);
    EXPECT_EQ(t.X, 2147483647);

    Turtle up = At(0, 0, 2147483647);
    // 2147483647 twice is 4294967294, which is -2 in 32 bits.
    up.MoveForward(2147483647);
    EXPECT_EQ(up.Y, -2);
}

TEST(MoveTest, LowestDistance)
{
    Turtle up = At(0);
    up.MoveForward(INT32_MIN);
    EXPECT_EQ(up.Y, INT32_MIN);
    EXPECT_EQ(up.X, 0);

    // The step is +2^31 here, one beyond the 32-bit range: it wraps to the lowest value.
    Turtle down = At(180);
    down.MoveForward(INT32_MIN);
    EXPECT_EQ(down.Y, INT32_MIN);
    EXPECT_EQ(down.X, 0);

    Turtle back = At(0, 0, 5);
    // Going back by -2^31 adds 2^31, so 5 + 2^31 wraps to INT32_MIN + 5.
    back.MoveBack(INT32_MIN);
    EXPECT_EQ(back.Y, INT32_MIN + 5);
}

struct TurnCase {
    const char* name;
    std::int32_t from;
    bool right;
    std::int32_t n;
    std::int32_t to;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.from << (c.right ? " DR " : " GA ") << c.n;
}

class TurnTest : public testing::TestWithParam<TurnCase> { };

// The position is set to something other than zero to show that turning leaves it alone.
TEST_P(TurnTest, EndsOnTheHeading)
{
    const TurnCase& c = GetParam();
    Turtle t = At(c.from, 12, -34);
    if (c.right)
        t.TurnRight(c.n);
    else
        t.TurnLeft(c.n);
    EXPECT_EQ(t.Cap, c.to);
    EXPECT_EQ(t.X, 12);
    EXPECT_EQ(t.Y, -34);
}

// Results stay within 0 to 359, whatever the sign or size of n. Right by -725 is -725 + 3 * 360 =
// 355; left by INT32_MIN from 359 is 359 + 128 = 487, less 360 gives 127.
const TurnCase kTurnCases[] = {
    {"Right90", 0, true, 90, 90},
    {"Left90", 0, false, 90, 270},
    {"RightPastFullCircle", 0, true, 725, 5},
    {"LeftTwoCircles", 0, false, 720, 0},
    {"RightFullCircle", 0, true, 360, 0},
    {"RightOverNorth", 359, true, 1, 0},
    {"LeftOverNorth", 0, false, 1, 359},
    {"RightNone", 123, true, 0, 123},
    {"RightToLast", 300, true, 59, 359},
    {"LeftToZero", 30, false, 30, 0},
    {"RightLargest", 0, true, 2147483647, 127},  // 2147483647 mod 360 = 127
    {"LeftLargest", 0, false, 2147483647, 233},
    {"RightMinus30", 0, true, -30, 330},  // as GA 30
    {"LeftMinus30", 0, false, -30, 30},   // as DR 30
    {"RightMinus30From10", 10, true, -30, 340},
    {"LeftMinus30From350", 350, false, -30, 20},
    {"RightMinus725", 0, true, -725, 355},
    {"RightLowest", 0, true, INT32_MIN, 232},  // 2147483648 mod 360 = 128
    {"LeftLowest", 0, false, INT32_MIN, 128},
    {"LeftLowestFrom359", 359, false, INT32_MIN, 127},
};

INSTANTIATE_TEST_SUITE_P(Cases, TurnTest, testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TurnTest, NegativeTurnEndsWhereTheOppositeTurnDoes)
{
    for (std::int32_t from = 0; from < 360; ++from) {
        // INT32_MIN is not listed because -n would overflow; the table above covers it with
        // literal results.
        for (std::int32_t n : {1, 30, 359, 360, 361, 100000, 2147483647}) {
            Turtle a = At(from), b = At(from);
            a.TurnRight(-n);
            b.TurnLeft(n);
            ASSERT_EQ(a.Cap, b.Cap) << "from " << from << ", DR -" << n;
            a = At(from), b = At(from);
            a.TurnLeft(-n);
            b.TurnRight(n);
            ASSERT_EQ(a.Cap, b.Cap) << "from " << from << ", GA -" << n;
            ASSERT_GE(a.Cap, 0);
            ASSERT_LT(a.Cap, 360);
        }
    }
}

struct PictureCase {
    std::int32_t cap;
    std::int32_t capImage;
    const char* numImage;
    const char* nomImage;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << "heading " << c.cap;
}

class PictureTest : public testing::TestWithParam<PictureCase> { };

TEST_P(PictureTest, NamesTheHeadingRoundedToTen)
{
    const PictureCase& c = GetParam();
    Turtle t = At(c.cap);
    t.ChooseSpritePicture();
    EXPECT_EQ(t.CapImage, c.capImage);
    EXPECT_EQ(t.NumImage, c.numImage);
    EXPECT_EQ(t.NomImage, c.nomImage);
}

// A last digit of 5 rounds up, so 4 gives 0 and 5 gives 10. From 355 on the result is 360, not 0,
// with a picture name of its own.
const PictureCase kPictureCases[] = {
    {0, 0, "000", "Tortue000.bmp"},     {4, 0, "000", "Tortue000.bmp"},
    {5, 10, "010", "Tortue010.bmp"},    {14, 10, "010", "Tortue010.bmp"},
    {40, 40, "040", "Tortue040.bmp"},   {95, 100, "100", "Tortue100.bmp"},
    {120, 120, "120", "Tortue120.bmp"}, {354, 350, "350", "Tortue350.bmp"},
    {355, 360, "360", "Tortue360.bmp"}, {359, 360, "360", "Tortue360.bmp"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PictureTest, testing::ValuesIn(kPictureCases),
                         [](const auto& info) {
                             return "Heading" + std::to_string(info.param.cap);
                         });

// Multiples of ten from 0 to 360 make 37 names. stoi reads in base ten, so the leading zero of
// "010" does not matter.
TEST(PictureTest, EveryHeadingNamesOneOfTheThirtySevenFiles)
{
    for (std::int32_t cap = 0; cap < 360; ++cap) {
        Turtle t = At(cap);
        t.ChooseSpritePicture();
        ASSERT_EQ(t.CapImage % 10, 0);
        ASSERT_LE(t.CapImage, 360);
        ASSERT_LE(std::abs(t.CapImage - cap), 5) << cap;
        ASSERT_EQ(t.NumImage.size(), 3u);
        ASSERT_EQ(t.NomImage, "Tortue" + t.NumImage + ".bmp");
        ASSERT_EQ(std::stoi(t.NumImage), t.CapImage);
    }
}

TEST(TurtleTest, ResetKeepsPenAndPicture)
{
    Turtle t = At(123, 45, -67);
    t.ChooseSpritePicture();
    t.SetPen(false);
    t.Reset();
    EXPECT_EQ(t.Cap, 0);
    EXPECT_EQ(t.X, 0);
    EXPECT_EQ(t.Y, 0);
    EXPECT_FALSE(t.CrayonBaisse);
    // Still the picture chosen for 123, although the heading is now 0: a caller wanting a matching
    // picture must call ChooseSpritePicture after Reset.
    EXPECT_EQ(t.CapImage, 120);
    EXPECT_EQ(t.NomImage, "Tortue120.bmp");
}

// The origin is at half the size, rounded down, and Y is subtracted because screen rows grow
// downwards: for 101 x 51, 50 + 3 = 53 and 25 - 4 = 21. After a move the sprite lies 7 left of and
// 7 above the drawing point, while at rest it has no such offset.
TEST(TurtleTest, PointsOnTheDrawingAreaAndSpritePositions)
{
    EXPECT_EQ(At(0).DrawingPoint(665, 361), (Point {332, 180}));
    EXPECT_EQ(At(0, 0, 100).DrawingPoint(665, 361), (Point {332, 80}));
    EXPECT_EQ(At(0, -50, -20).DrawingPoint(665, 361), (Point {282, 200}));
    EXPECT_EQ(At(0, -50, -20).SpritePosAfterMove(665, 361), (Point {275, 193}));
    EXPECT_EQ(At(0).SpritePosAfterMove(665, 361), (Point {325, 173}));
    EXPECT_EQ(Turtle::SpritePosAtRest(665, 361), (Point {332, 180}));
    EXPECT_EQ(At(0, 3, 4).DrawingPoint(101, 51), (Point {53, 21}));
}

TEST(TurtleTest, PointsWrapAsThirtyTwoBits)
{
    const Turtle far = At(0, 2147483647, INT32_MIN);
    // 332 + 2147483647 = 2147483979, less 2^32 is -2147483317.
    EXPECT_EQ(far.DrawingPoint(665, 361), (Point {-2147483317, -2147483468}));
    EXPECT_EQ(far.SpritePosAfterMove(665, 361), (Point {-2147483324, -2147483475}));

    const Turtle near = At(0, INT32_MIN, 2147483647);
    EXPECT_EQ(near.DrawingPoint(665, 361), (Point {-2147483316, -2147483467}));
    EXPECT_EQ(near.SpritePosAfterMove(665, 361), (Point {-2147483323, -2147483474}));
    // Half of 1 is 0, so here the offset of 7 alone carries X below the lowest value: -2147483648
    // - 7 wraps to 2147483641.
    EXPECT_EQ(near.SpritePosAfterMove(1, 1), (Point {2147483641, 2147483642}));
}

}  // namespace
