// Pictures whose headers claim far more than their files hold, and pictures larger than a window
// can make: each loads at the cost of its bytes, or fails before its pixels are allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BmpReader.h"
#include "Failure.h"
#include "FailureText.h"
#include "PictureLimits.h"
#include "drawing/BmpFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr Color kRed = 0xFFFF0000u;
constexpr Color kGreen = 0xFF00FF00u;
const Bytes kRedThenGreen555 = {0x00, 0x7C, 0xE0, 0x03};  // two 16-bit pixels, 5-5-5

// A window that holds lines of at most INT_MAX bits at 32 bits a pixel, and maxBytes of pixels.
class WindowLimits : public PictureLimits {
public:
    explicit WindowLimits(std::uint64_t maxBytes = std::uint64_t {1} << 40)
        : maxBytes_(maxBytes) { }

    void CheckCanMake(std::int32_t width, std::int32_t height) const override
    {
        asked = {width, height};
        if (std::uint64_t(width) * 32 > INT32_MAX)
            throw EInvalidGraphic("Bitmap image is not valid");
        if (std::uint64_t(width) * std::uint64_t(height) * 4 > maxBytes_)
            throw EWin32Error(Win32ErrorMessage(8, "Not enough memory."));
    }

    mutable std::optional<std::pair<std::int32_t, std::int32_t>> asked;

private:
    std::uint64_t maxBytes_;
};

struct Spot {
    std::int32_t x, y;
    Color color;
};

struct LargeCase {
    const char* name;
    std::function<Bytes()> make;
    std::int32_t width = 0;  // when it loads
    std::int32_t height = 0;
    std::vector<Spot> spots = {};
    const char* failure = nullptr;  // "Kind: message" when it does not
    std::uint64_t maxBytes = std::uint64_t {1} << 40;
    bool readerRefuses = false;  // refused by the reader's own cap, before the window is asked
};

void PrintTo(const LargeCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<LargeCase>& LargeCases()
{
    static const std::vector<LargeCase> cases = {
        // 54 bytes whose one line would be 2^31 bits: within the reader's cap, beyond the window.
        {.name = "LineTooLongForTheWindow",
         .make = [] { return ClaimingBmp(67108864, 1, LayoutOf(32)); },
         .failure = "EInvalidGraphic: Bitmap image is not valid"},
        {.name = "TooBigForTheMemory",
         .make = [] { return ClaimingBmp(8192, 4096, LayoutOf(32)); },
         .failure = "EWin32Error: Win32 Error.  Code: 8.\nNot enough memory",
         .maxBytes = std::uint64_t {64} << 20},
        {.name = "BeyondTheReadersCap",
         .make = [] { return ClaimingBmp(8192, 8193, LayoutOf(32)); },
         .failure = "EInvalidGraphic: Bitmap image is not valid",
         .readerRefuses = true},
        // 54 bytes: the largest picture the reader takes, all of it unread, so black.
        {.name = "LargestDeclaredNoData",
         .make = [] { return ClaimingBmp(8192, 8192, LayoutOf(32)); },
         .width = 8192,
         .height = 8192,
         .spots = {{0, 0, kBlack}, {8191, 8191, kBlack}, {4096, 100, kBlack}}},
        {.name = "TopDownWide16Bits",
         .make = [] { return ClaimingBmp(32768, -2048, LayoutOf(16), kRedThenGreen555); },
         .width = 32768,
         .height = 2048,
         .spots = {{0, 0, kRed}, {1, 0, kGreen}, {2, 0, kBlack}, {0, 2047, kBlack}}},
        // One row of 1 bit and most of another, of a picture 2^26 rows tall, stored bottom-up.
        {.name = "VeryTallOneBit",
         .make =
             [] {
                 return ClaimingBmp(1, 67108864, LayoutOf(1, 0, {kWhite, kRed}),
                                    {0x80, 0, 0, 0, 0x00});
             },
         .width = 1,
         .height = 67108864,
         .spots = {{0, 67108863, kRed}, {0, 67108862, kWhite}, {0, 0, kBlack}}},
        // A row and a half of bit fields, each row longer than one of the reader's blocks.
        {.name = "WideBitFieldsCutShort",
         .make =
             [] {
                 Bytes row = Repeated({0x00, 0xF8}, 40000);  // red, 565
                 constexpr std::size_t kAtBlockEnd = std::size_t {2} * 32766;
                 row[kAtBlockEnd] = 0xE0;  // green where a block would end
                 row[kAtBlockEnd + 1] = 0x07;
                 return ClaimingBmp(40000, -16, LayoutOf(16, 3), Repeated(row, 1, Bytes(40000, 0)));
             },
         .width = 40000,
         .height = 16,
         .spots = {{0, 0, kRed},
                   {32766, 0, kGreen},
                   {39999, 0, kRed},
                   {0, 1, kBlack},
                   {19999, 1, kBlack},
                   {20000, 1, kBlack},
                   {0, 2, kBlack}}},
        // 1 x 1 RLE8, then 1 MiB of runs of 255 pixels, all past the right edge.
        {.name = "Rle8RunsPastTheEdge",
         .make =
             [] {
                 return ClaimingBmp(1, 1, LayoutOf(8, 1, {kBlack, kRed}),
                                    Repeated({255, 1}, 1 << 19));
             },
         .width = 1,
         .height = 1,
         .spots = {{0, 0, kRed}}},
        // RLE8 absolute runs past the edge, and a delta far beyond it, before a visible row.
        {.name = "Rle8AbsoluteRunsPastTheEdge",
         .make =
             [] {
                 Bytes data = {2, 1, 0, 5, 2, 2, 2, 2, 2, 0};  // red red, then 5 past the edge
                 const Bytes more = Repeated({0, 255}, 1, Bytes(256, 2));
                 data = Repeated(data, 1, Repeated(more, 1000, {0, 2, 255, 0, 0, 0, 3, 2, 0, 1}));
                 return ClaimingBmp(2, 2, LayoutOf(8, 1, {kBlack, kRed, kGreen}), data);
             },
         .width = 2,
         .height = 2,
         .spots = {{0, 1, kRed}, {1, 1, kRed}, {0, 0, kGreen}, {1, 0, kGreen}}},
        // RLE4: a run and an absolute run of alternating nibbles, both running past the edge.
        {.name = "Rle4RunsPastTheEdge",
         .make =
             [] {
                 const Bytes data = {5, 0x12, 0, 6, 0x21, 0x21, 0x21, 0, 0, 0, 0, 3, 0x22, 0x20};
                 return ClaimingBmp(3, 2, LayoutOf(4, 2, {kBlack, kWhite, kRed}),
                                    Repeated(data, 1, Repeated({255, 0x11}, 1 << 16, {0, 1})));
             },
         .width = 3,
         .height = 2,
         .spots = {{0, 1, kWhite},
                   {1, 1, kRed},
                   {2, 1, kWhite},
                   {0, 0, kRed},
                   {1, 0, kRed},
                   {2, 0, kRed}}},
    };
    return cases;
}

class LargePicture : public testing::TestWithParam<LargeCase> { };

TEST_P(LargePicture, loads_at_the_cost_of_its_bytes_or_fails_before_allocating)
{
    const LargeCase& c = GetParam();
    const Bytes file = c.make();
    const WindowLimits limits(c.maxBytes);
    const std::size_t callocBefore = CallocBytes();
    std::string failure = "no failure";
    Bitmap picture;
    try {
        picture = ReadBmp(file.data(), file.size(), &limits);
    } catch (const Exception& e) {
        failure = std::string(e.Kind()) + ": " + e.Message();
    }
    EXPECT_EQ(limits.asked.has_value(), !c.readerRefuses) << "whether the window was asked";
    if (c.failure) {
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(CallocBytes() - callocBefore, 0u) << "pixels allocated for a refused picture";
        return;
    }
    ASSERT_EQ(failure, "no failure");
    EXPECT_EQ(limits.asked, std::make_optional(std::make_pair(c.width, c.height)));
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    for (const Spot& spot : c.spots)
        EXPECT_EQ(picture.At(spot.x, spot.y), spot.color) << "at " << spot.x << ", " << spot.y;
}

INSTANTIATE_TEST_SUITE_P(Headers, LargePicture, testing::ValuesIn(LargeCases()),
                         [](const testing::TestParamInfo<LargeCase>& info) {
                             return std::string(info.param.name);
                         });

// Rows longer than the reader's blocks, in every depth and compression: what is written is what
// is read, wherever a block ends inside a row or a pixel.
class WideRows : public testing::TestWithParam<BmpSample> { };

TEST_P(WideRows, read_back_across_the_readers_blocks)
{
    const BmpSample& sample = GetParam();
    const Bitmap picture = PatternPicture(70001, 3, sample.colors);
    Bitmap expected = picture;
    expected.bitsPerPixel = sample.layout.bitsPerPixel;
    const Bytes file = MakeBmp(picture, sample.layout);
    EXPECT_TRUE(ReadBmp(file.data(), file.size()) == expected) << sample.name;
}

std::vector<BmpSample> OneOfEachDepth()
{
    std::vector<BmpSample> chosen;
    for (const BmpSample& sample : BmpSamples()) {
        const bool taken = std::any_of(chosen.begin(), chosen.end(), [&](const BmpSample& c) {
            return c.layout.bitsPerPixel == sample.layout.bitsPerPixel
                   && c.layout.compression == sample.layout.compression
                   && c.layout.topDown == sample.layout.topDown;
        });
        if (!taken && sample.layout.headerSize != 12) chosen.push_back(sample);
    }
    return chosen;
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, WideRows, testing::ValuesIn(OneOfEachDepth()));

// A 54-byte file declaring the largest picture the reader takes costs that picture's pixels once,
// asked of the system as untouched pages, and a bounded amount beside them.
TEST(LargePictureMemory, declared_picture_costs_its_pixels_once)
{
    constexpr std::uint64_t kPictureBytes = std::uint64_t {8192} * 8192 * 4;
    constexpr std::size_t kBounded = std::size_t {256} << 10;
    const WindowLimits limits;
    struct File {
        const char* name;
        Bytes bytes;
        std::uint64_t pixels;
    };
    const std::vector<File> files = {
        {"LargestDeclaredNoData", ClaimingBmp(8192, 8192, LayoutOf(32)), kPictureBytes},
        {"LargestDeclared24Bits", ClaimingBmp(8192, -8192, LayoutOf(24), Bytes(1000, 7)),
         kPictureBytes},
        {"Rle8RunsPastTheEdge", ClaimingBmp(1, 1, LayoutOf(8, 1), Repeated({255, 1}, 1 << 20)), 4},
    };
    for (const File& file : files) {
        const std::size_t newBefore = AllocatedBytes();
        const std::size_t callocBefore = CallocBytes();
        const Bitmap picture = ReadBmp(file.bytes.data(), file.bytes.size(), &limits);
        ASSERT_TRUE(CallocCounted()) << "the test program is not linked with --wrap=calloc";
        EXPECT_EQ(CallocBytes() - callocBefore, file.pixels) << file.name;
        EXPECT_LE(AllocatedBytes() - newBefore, kBounded) << file.name;
        EXPECT_FALSE(picture.Empty()) << file.name;
    }
}

}  // namespace
