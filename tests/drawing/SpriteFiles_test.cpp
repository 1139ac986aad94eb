#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "BmpReader.h"
#include "BmpWriter.h"
#include "SpriteMaker.h"
#include "TurtlePicture.h"

namespace {

std::string SpriteName(int heading)
{
    char name[32];
    std::snprintf(name, sizeof name, "Tortue%03d.bmp", heading);
    return name;
}

std::vector<std::uint8_t> ReadAssetBytes(const std::string& name)
{
    std::ifstream f(std::string(RAVINELLE_ASSETS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(f.good()) << name << " is missing from assets/";
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

Bitmap ReadAsset(const std::string& name)
{
    const std::vector<std::uint8_t> bytes = ReadAssetBytes(name);
    return ReadBmp(bytes.data(), bytes.size());
}

// A square picture turned a quarter clockwise: the left column becomes the top row.
Bitmap QuarterClockwise(const Bitmap& in)
{
    Bitmap out = in;
    for (std::int32_t y = 0; y < in.height; ++y)
        for (std::int32_t x = 0; x < in.width; ++x) out.Set(x, y, in.At(y, in.height - 1 - x));
    return out;
}

int BlackIn(const Bitmap& b, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    int n = 0;
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x) n += b.At(x, y) == kBlack;
    return n;
}

std::uint32_t Field(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes; i-- > 0;) v = v << 8 | b[at + i];
    return v;
}

TEST(BmpWriter, WritesA24BitBottomUpFileWithPaddedRows)
{
    Bitmap picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0xFF010203u, 0xFF040506u, 0xFF070809u,   // top row
                      0xFFA1A2A3u, 0xFFB1B2B3u, 0xFFC1C2C3u};  // bottom row
    const std::vector<std::uint8_t> bytes = WriteBmp24(picture);
    const std::size_t rowBytes = 12;  // 9 bytes of pixels, padded to 4
    ASSERT_EQ(bytes.size(), 14 + 40 + 2 * rowBytes);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Field(bytes, 2, 4), bytes.size());  // file size
    EXPECT_EQ(Field(bytes, 10, 4), 54u);          // pixel offset
    EXPECT_EQ(Field(bytes, 14, 4), 40u);          // info header size
    EXPECT_EQ(Field(bytes, 18, 4), 3u);
    EXPECT_EQ(Field(bytes, 22, 4), 2u);  // positive height: bottom-up
    EXPECT_EQ(Field(bytes, 26, 2), 1u);  // planes
    EXPECT_EQ(Field(bytes, 28, 2), 24u);
    EXPECT_EQ(Field(bytes, 30, 4), 0u);  // uncompressed
    EXPECT_EQ(Field(bytes, 34, 4), 2 * rowBytes);
    const std::vector<std::uint8_t> rows(bytes.begin() + 54, bytes.end());
    const std::vector<std::uint8_t> expected = {
        0xA3, 0xA2, 0xA1, 0xB3, 0xB2, 0xB1,
        0xC3, 0xC2, 0xC1, 0,    0,    0,  // bottom row first, blue first
        0x03, 0x02, 0x01, 0x06, 0x05, 0x04,
        0x09, 0x08, 0x07, 0,    0,    0,
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(ReadBmp(bytes.data(), bytes.size()), picture);
}

class SpriteFile : public testing::TestWithParam<int> { };

TEST_P(SpriteFile, IsWhatTheToolMakesAndLoads)
{
    const int heading = GetParam();
    const std::string name = SpriteName(heading);
    const Bitmap made = MakeSpritePicture(heading);
    EXPECT_EQ(ReadAssetBytes(name), WriteBmp24(made))
        << name << " differs from make_sprites' output";

    const Bitmap loaded = ReadAsset(name);
    EXPECT_EQ(loaded, made);
    ASSERT_EQ(loaded.width, 27);
    ASSERT_EQ(loaded.height, 27);
    EXPECT_EQ(loaded.bitsPerPixel, 24);
    EXPECT_EQ(loaded.At(0, 26), kWhite);
    int black = 0;
    for (Color c : loaded.pixels) {
        EXPECT_TRUE(c == kBlack || c == kWhite) << name;
        black += c == kBlack;
    }
    // Turning keeps the turtle's area roughly, whatever the angle.
    EXPECT_NEAR(black, 280, 28) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryTenDegrees, SpriteFile, testing::Range(0, 361, 10),
                         [](const auto& info) { return SpriteName(info.param).substr(0, 9); });

TEST(SpriteFiles, UpAndFullTurnAreTheBuiltInPicture)
{
    EXPECT_EQ(ReadAsset("Tortue000.bmp"), BuiltInTurtle());
    EXPECT_EQ(ReadAsset("Tortue360.bmp"), BuiltInTurtle());
}

TEST(SpriteFiles, QuarterTurnsAreExact)
{
    const Bitmap up = ReadAsset("Tortue000.bmp");
    const Bitmap right = ReadAsset("Tortue090.bmp");
    EXPECT_EQ(right, QuarterClockwise(up));
    EXPECT_EQ(ReadAsset("Tortue180.bmp"), QuarterClockwise(right));
    EXPECT_EQ(ReadAsset("Tortue270.bmp"), QuarterClockwise(QuarterClockwise(right)));
    // Facing right: the head's tip is at the right edge, the tail at the left.
    EXPECT_EQ(BlackIn(right, 25, 0, 26, 26), 2);
    EXPECT_EQ(right.At(25, 13), kBlack);
}

TEST(SpriteFiles, HalfTurnFacesDown)
{
    const Bitmap down = ReadAsset("Tortue180.bmp");
    // The head's tip, two pixels wide, is on the row next to the bottom; the tail and back legs
    // are at the top.
    EXPECT_EQ(BlackIn(down, 0, 25, 26, 26), 2);
    EXPECT_EQ(BlackIn(down, 0, 0, 26, 1), 0);
    EXPECT_GT(BlackIn(down, 0, 2, 26, 2), 2);
    EXPECT_GT(BlackIn(down, 0, 0, 26, 8), BlackIn(down, 0, 18, 26, 26));
}

// Direction of the black pixels' centre of mass as seen from the picture's centre (13, 13), in
// degrees clockwise from up. The turtle's mass lies a little off centre, so this direction follows
// the turtle as it turns.
double MassDirection(const Bitmap& b)
{
    double sx = 0;
    double sy = 0;
    int n = 0;
    for (std::int32_t y = 0; y < b.height; ++y)
        for (std::int32_t x = 0; x < b.width; ++x)
            if (b.At(x, y) == kBlack) {
                sx += x - 13;
                sy += y - 13;
                ++n;
            }
    return std::atan2(sx / n, -sy / n) * 180 / std::numbers::pi;
}

TEST(SpriteFiles, TurtleTurnsSmoothlyClockwise)
{
    double turned = 0;
    double before = MassDirection(ReadAsset(SpriteName(0)));
    for (int heading = 10; heading <= 360; heading += 10) {
        const double now = MassDirection(ReadAsset(SpriteName(heading)));
        const double step = std::remainder(now - before, 360.0);
        EXPECT_GT(step, 3) << "from " << heading - 10 << " to " << heading;
        EXPECT_LT(step, 17) << "from " << heading - 10 << " to " << heading;
        turned += step;
        before = now;
    }
    EXPECT_NEAR(turned, 360, 1e-9);
}

}  // namespace
