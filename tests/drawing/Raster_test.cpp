/*
 * Draws lines and single pixels on a Raster and compares its picture, current point, reported
 * changes, blankness and repaint requests with values worked out independently. Random lines are
 * drawn first into an expected picture by reference routines, then by the raster, and the two must
 * agree pixel for pixel for several raster sizes. The remaining tests use fixed cases whose lit
 * pixels can be counted by hand. Reading has side effects that set the order of the checks: taking
 * the changes resets them, and asking for the image ends a raster's blank state.
 */
#include "Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drawing/ReferenceLine.h"

namespace {

// An odd width and height, so there is an exact centre pixel at (332, 180), which many cases start
// from.
constexpr std::int32_t kW = 665;
constexpr std::int32_t kH = 361;
// The limits of a coordinate. The distance between them is 2^32 - 1, which does not fit in 32
// bits, so lines between them exercise the raster's clipping arithmetic as well as its drawing.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A line as MoveTo and LineTo take it. Direction matters: the pixel at (x0, y0) is lit and the one
// at (x1, y1) is not, so swapping the ends gives a different set of pixels.
struct Line {
    std::int32_t x0, y0, x1, y1;
};

std::string Describe(const Line& l)
{
    return "(" + std::to_string(l.x0) + "," + std::to_string(l.y0) + ") -> (" + std::to_string(l.x1)
           + "," + std::to_string(l.y1) + ")";
}

Bitmap WhitePicture(std::int32_t w, std::int32_t h)
{
    Bitmap b;
    b.width = w;
    b.height = h;
    // The width is widened before the multiplication, so the pixel count is computed as a
    // std::size_t.
    b.pixels.assign(static_cast<std::size_t>(w) * h, kWhite);
    return b;
}

int CountBlack(const Bitmap& b)
{
    int n = 0;
    for (Color c : b.pixels) n += c == kBlack;
    return n;
}

// The smallest rectangle around the picture's black pixels; empty when it has none.
PixelRect BlackBounds(const Bitmap& b)
{
    // The bounds start inside out, so the first black pixel sets all four of them. With a single
    // one at (10, 20), left and right both become 10, top and bottom 20, and the result is {10,
    // 20, 1, 1}.
    std::int32_t left = b.width, top = b.height, right = -1, bottom = -1;
    for (std::int32_t y = 0; y < b.height; ++y) {
        for (std::int32_t x = 0; x < b.width; ++x) {
            if (b.At(x, y) != kBlack) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 when no pixel was black; the empty rectangle returned then equals what
    // TakeChanges reports when nothing was written.
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Draws one line on a fresh raster. The current point must be the end as given, even far outside
// the raster, because the next line starts from there and not from the clipped end.
Bitmap Drawn(std::int32_t w, std::int32_t h, const Line& l)
{
    Raster r(w, h);
    r.MoveTo(l.x0, l.y0);
    r.LineTo(l.x1, l.y1);
    EXPECT_EQ(r.CurrentPoint(), (Point {l.x1, l.y1}));
    return r.Image();
}

// Random lines of the kinds that matter for clipping, for a w x h raster.
std::vector<Line> RandomLines(std::int64_t w, std::int64_t h, std::uint64_t seed, int perKind)
{
    // A fixed seed makes a failing line come back on the next run with the same standard library;
    // the distribution's algorithm differs between libraries.
    std::mt19937_64 rng(seed);
    // Draws from both bounds inclusive. The 64-bit type lets callers pass products such as 4 * w
    // and the whole 32-bit range; each range used here fits in 32 bits once drawn.
    auto in = [&](std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng));
    };
    auto anyInt = [&] { return in(kMin, kMax); };
    // Within 1000 of either limit, chosen evenly. The offset is taken inwards, so the result
    // cannot overflow.
    auto nearEnd = [&] { return in(0, 1) ? kMax - in(0, 1000) : kMin + in(0, 1000); };
    std::vector<Line> lines;
    for (int k = 0; k < perKind; ++k) {
        // Short lines in and around the raster; ties are frequent at these lengths.
        lines.push_back({in(-8, w + 8), in(-8, h + 8), in(-8, w + 8), in(-8, h + 8)});
        // From inside across an edge.
        lines.push_back({in(0, w - 1), in(0, h - 1), in(-3 * w, 4 * w), in(-3 * h, 4 * h)});
        // Both ends a little way out, crossing the raster or passing a corner.
        lines.push_back({in(-2 * w, 0), in(-2 * h, 3 * h), in(w, 3 * w), in(-2 * h, 3 * h)});
        // From inside to anywhere in the 32-bit plane.
        lines.push_back({in(0, w - 1), in(0, h - 1), anyInt(), anyInt()});
        // Both ends anywhere.
        lines.push_back({anyInt(), anyInt(), anyInt(), anyInt()});
        // Ends near the limits of 32 bits, 2^32 apart or nearly.
        lines.push_back({nearEnd(), nearEnd(), nearEnd(), nearEnd()});
        // Far ends in x but rows close to the raster: when the two ends fall on opposite sides,
        // the line is almost flat and is likely to cross the raster, unlike most lines whose ends
        // are extreme in both directions.
        lines.push_back({nearEnd(), in(-h, 2 * h), nearEnd(), in(-h, 2 * h)});
    }
    return lines;
}

struct RasterSize {
    std::int32_t w, h;
};

// One raster and one expected picture, reused for every line: allocating them per line would cost
// more than the drawing.
class RasterLines : public testing::TestWithParam<RasterSize> {
protected:
    // A new raster reports its whole surface as changed. That is taken here, so that the first
    // line's changes are its own pixels alone.
    void SetUp() override
    {
        expected_ = WhitePicture(GetParam().w, GetParam().h);
        (void)raster_.TakeChanges();  // the whole raster, never shown
    }

    // On a white raster every pixel that a line writes turns black: the changes it reports are
    // exactly the bounds of the black ones.
    void ExpectDrawnAsExpected(const Line& l)
    {
        // The caller must have drawn the same line into expected_ first. On success both pictures
        // are white again for the next line; a failed ASSERT returns before that, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE to stop rather than go on with leftovers.
        raster_.MoveTo(l.x0, l.y0);
        raster_.LineTo(l.x1, l.y1);
        EXPECT_EQ(raster_.CurrentPoint(), (Point {l.x1, l.y1}));
        ASSERT_EQ(raster_.Image(), expected_) << Describe(l);
        ASSERT_EQ(raster_.TakeChanges(), BlackBounds(expected_)) << Describe(l);
        // Clear reports the whole raster as changed, so its changes must be taken too, or the next
        // line's bounds would come out as the full raster.
        raster_.Clear();
        (void)raster_.TakeChanges();
        std::fill(expected_.pixels.begin(), expected_.pixels.end(), kWhite);
    }

    // The parameter is already set when the fixture is constructed, so it can size the raster
    // here.
    Raster raster_ {GetParam().w, GetParam().h};
    Bitmap expected_;
};

TEST_P(RasterLines, RandomLinesMatchTheClosedFormPixelForPixel)
{
    const auto [w, h] = GetParam();
    // The size is mixed into the seed, so each raster size gets its own lines: 600 of each of the
    // seven kinds, 4200 in total.
    for (const Line& l : RandomLines(w, h, 20240601u + w * 7919u + h, 600)) {
        ClosedFormLine(expected_, l.x0, l.y0, l.x1, l.y1, kBlack);
        ASSERT_NO_FATAL_FAILURE(ExpectDrawnAsExpected(l));
    }
}

// Checks the closed form against a step-by-step walk, then the raster against both. This gives the
// other random test, which relies on the closed form alone for lines too long to walk, its
// footing.
TEST_P(RasterLines, LinesOfUpToMillionsOfStepsMatchTheBresenhamLoop)
{
    const std::int32_t w = GetParam().w;
    const std::int32_t h = GetParam().h;  // plain variables: the lambda below captures them
    std::vector<Line> lines;
    for (const Line& l : RandomLines(w, h, 77u + w + h, 600)) {
        // The longer of the two distances, taken in 64 bits because the ends can be nearly 2^32
        // apart. Lines over 100000 are dropped since the reference loop visits their points one by
        // one.
        const std::int64_t len = std::max(std::llabs(std::int64_t {l.x1} - l.x0),
                                          std::llabs(std::int64_t {l.y1} - l.y0));
        if (len <= 100000) lines.push_back(l);
    }
    // A few long ones: both ends millions of pixels away, through the raster.
    lines.push_back({-3000000, -1000000, 3000000 + w, 1000000 + h});
    // Steep, with its midpoint at x = w / 2 and y = (h + 1) / 2, so it passes through the middle
    // of the raster whatever its size.
    lines.push_back({w / 2 + 1234567, -2345678, w / 2 - 1234567, h + 2345679});
    // Almost flat: 6000000 columns for 3 rows. Halfway, at x = 1, it has gone up 1.5 rows and lies
    // exactly between two rows, so the tie is decided inside the raster when that is wider than
    // one pixel.
    lines.push_back({-2999999, h / 2 + 1, 3000001, h / 2 - 2});
    Bitmap closed = WhitePicture(w, h);
    for (const Line& l : lines) {
        // The walk reports points outside the picture as well, so they are filtered here before
        // Set.
        BruteForceLine(l.x0, l.y0, l.x1, l.y1, [&](std::int64_t x, std::int64_t y) {
            if (x >= 0 && x < w && y >= 0 && y < h)
                expected_.Set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), kBlack);
        });
        ClosedFormLine(closed, l.x0, l.y0, l.x1, l.y1, kBlack);
        // The references are compared before the raster is drawn, so a mistake in one of them is
        // not reported as a raster failure. closed is whitened here; expected_ is whitened by the
        // helper.
        ASSERT_EQ(closed, expected_) << "the two references disagree on " << Describe(l);
        std::fill(closed.pixels.begin(), closed.pixels.end(), kWhite);
        ASSERT_NO_FATAL_FAILURE(ExpectDrawnAsExpected(l));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterLines,
                         testing::Values(RasterSize {kW, kH}, RasterSize {13, 7}, RasterSize {5, 9},
                                         RasterSize {1, 1}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // 665x361.
                             return std::to_string(info.param.w) + "x"
                                    + std::to_string(info.param.h);
                         });

TEST(Raster, StartsWhiteWithTheCurrentPointAtZero)
{
    Raster r(kW, kH);
    EXPECT_EQ(r.Width(), kW);
    EXPECT_EQ(r.Height(), kH);
    EXPECT_EQ(r.CurrentPoint(), (Point {0, 0}));
    EXPECT_EQ(r.Image(), WhitePicture(kW, kH));
}

TEST(Raster, VerticalLinesChainWithoutGapAndDropWhatIsOutside)
{
    Raster r(kW, kH);
    r.MoveTo(332, 180);
    // Going up from row 180 to row 80 lights rows 180 down to 81, which is 100 pixels. Row 80
    // stays white until the next line starts there.
    r.LineTo(332, 80);
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(r.Image().At(332, y), y >= 81 && y <= 180 ? kBlack : kWhite) << "row " << y;
    EXPECT_EQ(CountBlack(r.Image()), 100);

    // Continues from (332, 80) and lights rows 80 to 0, 81 more for a total of 181; the 19 rows
    // from -1 to -19 are dropped.
    r.LineTo(332, -20);
    for (int y = 0; y < kH; ++y)
        EXPECT_EQ(r.Image().At(332, y), y <= 180 ? kBlack : kWhite) << "row " << y;
    EXPECT_EQ(CountBlack(r.Image()), 181);
    EXPECT_EQ(r.CurrentPoint(), (Point {332, -20}));
}

struct FarLine {
    const char* name;
    Line line;
    std::vector<Point> lit;  // every black pixel, in any order
};

// n points from (x0, y0), each a step of (dx, dy) from the one before; the start is included.
std::vector<Point> PixelRun(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy,
                            int n)
{
    std::vector<Point> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.push_back({x0 + dx * i, y0 + dy * i});
    return points;
}

TEST(Raster, LinesBetweenFarPointsLightOnlyTheirVisiblePart)
{
    // The visible length is set by the edge reached first. From (332, 180) the diagonal leaves at
    // the top after rows 180 to 0, 181 pixels, at column 512. The plane's diagonal enters at (0,
    // 0) and leaves after the 361 rows. The last case stays at row 400 or below, beneath the
    // bottom row 360.
    const std::vector<FarLine> cases = {
        // A move of 2147483647 at heading 45 from the centre: 1518500249 right and up.
        {"diagonal from the centre",
         {332, 180, 332 + 1518500249, 180 - 1518500249},
         PixelRun(332, 180, 1, -1, 181)},
        {"corner to corner of the plane", {kMin, kMin, kMax, kMax}, PixelRun(0, 0, 1, 1, 361)},
        {"across the plane on row 180", {kMin, 180, kMax, 180}, PixelRun(0, 180, 1, 0, kW)},
        {"right to left on row 0", {kMax, 0, kMin, 0}, PixelRun(kW - 1, 0, -1, 0, kW)},
        {"up from the centre to the limit", {332, 180, 332, kMin}, PixelRun(332, 180, 0, -1, 181)},
        {"along column 664 from below", {664, kMax, 664, kMin}, PixelRun(664, kH - 1, 0, -1, kH)},
        {"passing outside the corner", {kMin, 500, kMax, 400}, {}},
    };
    for (const FarLine& c : cases) {
        Bitmap expected = WhitePicture(kW, kH);
        for (const Point& p : c.lit) expected.Set(p.x, p.y, kBlack);
        EXPECT_EQ(Drawn(kW, kH, c.line), expected) << c.name;
    }
}

TEST(Raster, LineToTheCurrentPointLightsNothing)
{
    Raster r(kW, kH);
    r.MoveTo(10, 20);
    r.LineTo(10, 20);
    EXPECT_EQ(CountBlack(r.Image()), 0);
    EXPECT_EQ(r.CurrentPoint(), (Point {10, 20}));
}

TEST(Raster, LineWhollyOutsideMovesTheCurrentPointOnly)
{
    Raster r(kW, kH);
    r.MoveTo(-100, -100);
    r.LineTo(-50, -300);
    EXPECT_EQ(CountBlack(r.Image()), 0);
    EXPECT_EQ(r.CurrentPoint(), (Point {-50, -300}));

    // 100 columns over 400 rows: after 300 steps the line enters at (25, 0), and it lights one
    // pixel in each of rows 0 to 99.
    r.LineTo(50, 100);  // back in: only the part inside, from the start at (-50, -300)
    Bitmap expected = WhitePicture(kW, kH);
    ClosedFormLine(expected, -50, -300, 50, 100, kBlack);
    EXPECT_EQ(r.Image(), expected);
    EXPECT_GT(CountBlack(expected), 0);
}

TEST(Raster, DrawingOverBlackLeavesItBlack)
{
    Raster r(kW, kH);
    r.MoveTo(0, 180);
    // The end is one past the last column because it is not lit itself; ending at kW - 1 would
    // leave that column white.
    r.LineTo(kW, 180);
    r.MoveTo(332, 0);
    r.LineTo(332, kH);
    r.MoveTo(0, 180);
    r.LineTo(kW, 180);
    EXPECT_EQ(r.Image().At(332, 180), kBlack);
    // The row gives 665 pixels and the column 361, with the crossing counted once: 1025. Drawing
    // the row again adds nothing and does not invert what was black.
    EXPECT_EQ(CountBlack(r.Image()), kW + kH - 1);
}

// A raster stays blank (white, nothing written out) until something lands on it; the first
// drawing writes the white out, with what was drawn on top, and it never goes back.
struct BlankCase {
    const char* name;
    void (*draw)(Raster&);
    bool blank;     // after draw
    int blackLeft;  // black pixels in Image() after draw
};

class RasterBlank : public testing::TestWithParam<BlankCase> { };

TEST_P(RasterBlank, UntilTheFirstDrawing)
{
    Raster r(kW, kH);
    EXPECT_TRUE(r.Blank());
    GetParam().draw(r);
    // Must come before the first call to Image(), which writes the white out and so ends the blank
    // state, as the last check confirms even for cases that were still blank here.
    EXPECT_EQ(r.Blank(), GetParam().blank);
    EXPECT_EQ(CountBlack(r.Image()), GetParam().blackLeft);
    EXPECT_EQ(r.Image().pixels.size(), static_cast<std::size_t>(kW) * kH);
    EXPECT_FALSE(r.Blank());
}

INSTANTIATE_TEST_SUITE_P(
    Raster, RasterBlank,
    testing::Values(BlankCase {"nothing", [](Raster&) {}, true, 0},
                    BlankCase {"move", [](Raster& r) { r.MoveTo(332, 180); }, true, 0},
                    BlankCase {"lineOutside",
                               [](Raster& r) {
                                   // Neither the line above the top edge nor the pixel one past
                                   // the right edge lands on the raster, so nothing needs writing
                                   // out.
                                   r.MoveTo(-10, -10);
                                   r.LineTo(kW + 10, -10);
                                   r.SetPixel(kW, 0, kBlack);
                               },
                               true, 0},
                    BlankCase {"line",
                               [](Raster& r) {
                                   r.MoveTo(332, 180);
                                   r.LineTo(332, 80);
                               },
                               false, 100},
                    BlankCase {"pixel", [](Raster& r) { r.SetPixel(kW - 1, kH - 1, kBlack); },
                               false, 1},
                    BlankCase {"clear", [](Raster& r) { r.Clear(); }, false, 0},
                    BlankCase {"lineThenClear",
                               [](Raster& r) {
                                   // Starts from (0, 0), the current point of a new raster.
                                   // Clearing afterwards leaves white pixels but does not make the
                                   // raster blank again.
                                   r.LineTo(10, 10);
                                   r.Clear();
                               },
                               false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Width or height 0: nothing to write out, and nothing is ever blank.
TEST(Raster, EmptyIsNeverBlank)
{
    // Negative sizes behave like zero: no pixels, and drawing or clearing does nothing harmful to
    // the empty picture.
    for (const auto& [w, h] : {std::pair {0, 5}, std::pair {5, 0}, std::pair {-3, -3}}) {
        Raster r(w, h);
        EXPECT_FALSE(r.Blank());
        r.LineTo(3, 3);
        r.Clear();
        EXPECT_TRUE(r.Image().pixels.empty());
    }
}

TEST(Raster, ClearWhitensEverythingAndKeepsTheCurrentPoint)
{
    Raster r(kW, kH);
    r.MoveTo(0, 0);
    r.LineTo(600, 300);
    r.SetPixel(5, 5, kBlack);
    ASSERT_GT(CountBlack(r.Image()), 0);
    r.Clear();
    EXPECT_EQ(r.Image(), WhitePicture(kW, kH));
    EXPECT_EQ(r.CurrentPoint(), (Point {600, 300}));
}

TEST(Raster, SetPixelChangesOnlyPixelsInsideAndNotTheCurrentPoint)
{
    Raster r(kW, kH);
    r.MoveTo(7, 8);
    // One step past each edge, one past the far corner, and the extreme coordinates.
    const std::vector<Point> outside = {{kW, 0}, {0, kH}, {-1, 0}, {0, -1}, {kW, kH}, {kMin, kMax}};
    for (const Point& p : outside) r.SetPixel(p.x, p.y, kBlack);
    EXPECT_EQ(r.Image(), WhitePicture(kW, kH));

    r.SetPixel(kW - 1, kH - 1, kBlack);
    r.SetPixel(0, 0, kBlack);
    EXPECT_EQ(r.Image().At(kW - 1, kH - 1), kBlack);
    EXPECT_EQ(r.Image().At(0, 0), kBlack);
    EXPECT_EQ(CountBlack(r.Image()), 2);
    r.SetPixel(0, 0, kWhite);
    EXPECT_EQ(r.Image().At(0, 0), kWhite);
    EXPECT_EQ(r.CurrentPoint(), (Point {7, 8}));
}

TEST(Raster, ChangesAreTheBoundsOfEveryPixelWrittenSinceTheLastTaking)
{
    struct Case {
        const char* name;
        void (*run)(Raster&);
        PixelRect changes;
    };
    // Writes count, not differences in colour: setting a white pixel on a white raster is still
    // reported. Pixels that fall outside are not.
    const Case cases[] = {
        {"nothing", [](Raster&) {}, {}},
        {"MoveTo", [](Raster& r) { r.MoveTo(10, 10); }, {}},
        {"a line of one pixel",
         [](Raster& r) { r.MoveTo(10, 20), r.LineTo(11, 20); },
         {10, 20, 1, 1}},
        {"a line to the current point", [](Raster& r) { r.MoveTo(10, 20), r.LineTo(10, 20); }, {}},
        {"a line wholly outside", [](Raster& r) { r.MoveTo(-10, -5), r.LineTo(-10, 100); }, {}},
        {"a line across the raster, clipped",
         [](Raster& r) { r.MoveTo(-100, 50), r.LineTo(kW + 100, 50); },
         {0, 50, kW, 1}},
        {"two lines",
         [](Raster& r) {
             // Together the lines cover column 332, rows 81 to 180, and row 300, columns 91 to
             // 100. The bounds run from (91, 81) to (332, 300), so the width is 332 - 91 + 1 = 242
             // and the height 300 - 81 + 1 = 220.
             r.MoveTo(332, 180), r.LineTo(332, 80);
             r.MoveTo(100, 300), r.LineTo(90, 300);
         },
         {91, 81, 242, 220}},
        {"a pixel set", [](Raster& r) { r.SetPixel(kW - 1, 0, kWhite); }, {kW - 1, 0, 1, 1}},
        {"a pixel set outside", [](Raster& r) { r.SetPixel(kW, 0, kBlack); }, {}},
        {"Clear", [](Raster& r) { r.Clear(); }, {0, 0, kW, kH}},
    };
    for (const Case& c : cases) {
        Raster r(kW, kH);
        EXPECT_EQ(r.TakeChanges(), (PixelRect {0, 0, kW, kH})) << "a new raster";
        c.run(r);
        EXPECT_EQ(r.TakeChanges(), c.changes) << c.name;
        // Taking the changes also forgets them.
        EXPECT_EQ(r.TakeChanges(), PixelRect {}) << c.name << ", taken a second time";
    }
    Raster empty(0, 5);
    EXPECT_EQ(empty.TakeChanges(), PixelRect {});
    empty.Clear();
    EXPECT_EQ(empty.TakeChanges(), PixelRect {});
}

TEST(Raster, EveryOperationButMoveToRequestsARepaint)
{
    Raster r(kW, kH);
    r.MoveTo(1, 1);  // no listener yet: nothing to call, nothing breaks
    r.LineTo(2, 2);
    r.SetPixel(0, 0, kWhite);
    r.Clear();

    int requests = 0;
    r.repaintRequested = [&] { ++requests; };
    struct Step {
        const char* name;
        void (*run)(Raster&);
        int requests;
    };
    // The steps share one raster and run in order: the second LineTo to (10, 10) has no length
    // because the one before ended there. A request is made per call, even when no pixel was
    // written.
    const Step steps[] = {
        {"MoveTo", [](Raster& s) { s.MoveTo(100, 100); }, 0},
        {"MoveTo outside", [](Raster& s) { s.MoveTo(-5, kMax); }, 0},
        {"LineTo", [](Raster& s) { s.LineTo(10, 10); }, 1},
        {"LineTo to the current point", [](Raster& s) { s.LineTo(10, 10); }, 1},
        {"LineTo outside", [](Raster& s) { s.LineTo(-10, -10); }, 1},
        {"SetPixel", [](Raster& s) { s.SetPixel(3, 3, kWhite); }, 1},
        {"SetPixel outside", [](Raster& s) { s.SetPixel(kW, 3, kWhite); }, 1},
        {"Clear", [](Raster& s) { s.Clear(); }, 1},
    };
    for (const Step& step : steps) {
        requests = 0;
        step.run(r);
        EXPECT_EQ(requests, step.requests) << step.name;
    }
}

}  // namespace
