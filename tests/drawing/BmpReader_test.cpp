/*
 * Feeds the BMP decoder files built by hand or by the fixtures, then compares the whole picture,
 * or the failure written as "Kind: message", with the expected value. In-memory tests go through
 * Read and FailureOf. Disk tests use the BmpFile fixture, which gives each test a working
 * directory of its own, and go through LoadBmpFile. The malformed files and the generated samples
 * run along both routes, so a difference between memory and disk shows up. The last disk tests
 * also bound how many bytes are taken from huge files and check one that may not be opened.
 */
#include "BmpReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ByteSource.h"
#include "Failure.h"
#include "InputFile.h"
#include "drawing/BmpFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Packs an opaque colour: Rgb(0x12, 0x34, 0x56) is 0xFF123456. Components are not masked, so each
// must be at most 255 or it spills into its neighbour.
constexpr Color Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

Bitmap Read(const Bytes& bytes)
{
    return ReadBmp(bytes.data(), bytes.size());
}

// "Kind: message" of the failure that reading raises, or "no failure".
std::string FailureOf(const Bytes& bytes)
{
    // Only Exception is turned into text; anything else thrown leaves the function and fails the
    // calling test.
    try {
        Read(bytes);
    } catch (const Exception& failure) {
        return std::string(failure.Kind()) + ": " + failure.Message();
    }
    return "no failure";
}

// Builds an expected picture. Pixels are listed from the top row down and must number width x
// height, as nothing here checks it. The depth is that of the file the picture is compared with.
Bitmap Picture(std::int32_t width, std::int32_t height, const std::vector<Color>& pixels,
               std::uint16_t bits)
{
    Bitmap picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = pixels;
    picture.bitsPerPixel = bits;
    return picture;
}

// All six component bytes differ, so swapped channels or a swapped index cannot go unnoticed.
const std::vector<Color> kTwo = {Rgb(0x12, 0x34, 0x56), Rgb(0xFE, 0xDC, 0xBA)};

// Red, green and blue from the top bits down: five, six and five bits wide, covering all 16.
constexpr std::array<std::uint32_t, 3> k565 = {0xF800, 0x07E0, 0x001F};

class BmpRoundTrip : public testing::TestWithParam<BmpSample> { };

TEST_P(BmpRoundTrip, reads_back_the_written_picture)
{
    const BmpSample& sample = GetParam();
    const Bitmap picture = SamplePicture(sample);
    EXPECT_EQ(Read(MakeBmp(picture, sample.layout)), picture);
}

// The sample's name becomes part of the test's name, so names must be unique and hold only
// letters, digits and underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(EveryForm, BmpRoundTrip, testing::ValuesIn(BmpSamples()),
                         [](const testing::TestParamInfo<BmpSample>& info) {
                             return std::string(info.param.name);
                         });

// No bytes at all gives an empty picture, whereas a single byte is already a read error (see the
// malformed files).
TEST(BmpReader, empty_file_is_an_empty_picture)
{
    const Bitmap picture = ReadBmp(nullptr, 0);
    EXPECT_TRUE(picture.Empty());
    EXPECT_TRUE(picture.pixels.empty());
}

// Pixel values of one row under a set of masks, scaled to 8 bits by rounding.
struct MaskCase {
    const char* name;
    std::uint16_t bits;
    std::uint32_t compression;
    // Left all zero in the rows without bit fields, where the reader's default masks apply.
    std::array<std::uint32_t, 3> masks;
    // The raw stored value; only its low 16 bits reach the file when bits is 16.
    std::uint32_t pixel;
    Color expected;
};

TEST(BmpReader, scales_each_mask_to_eight_bits)
{
    // Each component is value x 255 / largest value of its mask, rounded. For 0x8410 under 5-6-5,
    // red is 16/31 of 255 = 131.6, giving 0x84, and green is 32/63 of 255 = 129.5, giving 0x82. A
    // zero mask has no largest value to divide by and must give 0. In the full-width case value x
    // 255 no longer fits in 32 bits, so 32-bit arithmetic would yield a wrong red.
    const std::vector<MaskCase> cases = {
        {"565 red", 16, 3, k565, 0xF800, Rgb(0xFF, 0, 0)},
        {"565 green", 16, 3, k565, 0x07E0, Rgb(0, 0xFF, 0)},
        {"565 blue", 16, 3, k565, 0x001F, Rgb(0, 0, 0xFF)},
        {"565 middle", 16, 3, k565, 0x8410, Rgb(0x84, 0x82, 0x84)},  // 16/31, 32/63, 16/31
        {"565 small", 16, 3, k565, 0x0861, Rgb(0x08, 0x0C, 0x08)},   // 1/31, 3/63, 1/31
        {"555 default white", 16, 0, {}, 0x7FFF, Rgb(0xFF, 0xFF, 0xFF)},
        {"555 default top bit unused", 16, 0, {}, 0x8000, Rgb(0, 0, 0)},
        {"555 default rounding", 16, 0, {}, 0x0C63, Rgb(0x19, 0x19, 0x19)},  // 3/31 of 255 is 24.7
        {"one-bit masks", 16, 3, {0x4, 0x2, 0x1}, 0x5, Rgb(0xFF, 0, 0xFF)},
        {"three-bit mask", 16, 3, {0xE000, 0x1C00, 0x0380}, 0x2000, Rgb(0x24, 0, 0)},  // 1/7
        {"zero mask", 16, 3, {0xF800, 0, 0x1F}, 0xFFFF, Rgb(0xFF, 0, 0xFF)},
        {"ten-bit masks",
         32,
         3,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         0x00080200,
         Rgb(0, 0x80, 0x80)},
        {"32 default drops alpha", 32, 0, {}, 0xAA123456, Rgb(0x12, 0x34, 0x56)},
        {"full-width mask", 32, 3, {0xFFFFFFFF, 0, 0}, 0x80000000, Rgb(0x80, 0, 0)},
    };
    // EXPECT rather than ASSERT, with the case's name attached, so one failing row does not hide
    // the rows after it.
    for (const MaskCase& c : cases) {
        Bytes row;
        // Lowest byte first, as BMP stores pixels: 0xF800 at 16 bits becomes 00 F8.
        for (int i = 0; i < c.bits / 8; ++i)
            row.push_back(static_cast<std::uint8_t>(c.pixel >> (8 * i)));
        // Rows fill a multiple of four bytes, so a lone 16-bit pixel needs two bytes of padding; a
        // 32-bit one needs none.
        row.resize(4, 0);
        const BmpLayout layout {
            .bitsPerPixel = c.bits, .compression = c.compression, .masks = c.masks};
        EXPECT_EQ(Read(MakeBmpAround(1, 1, layout, row)), Picture(1, 1, {c.expected}, c.bits))
            << c.name;
    }
}

TEST(BmpReader, index_past_the_colour_table_is_black)
{
    // The count of 2 matters: with 0 the fixture would write all 256 entries, padded with black,
    // and indices 2 and 255 would lie inside the table.
    const BmpLayout layout {.bitsPerPixel = 8, .palette = kTwo, .colorsUsed = 2};
    // Four one-byte pixels make a row that needs no padding.
    EXPECT_EQ(Read(MakeBmpAround(4, 1, layout, {1, 0, 2, 255})),
              Picture(4, 1, {kTwo[1], kTwo[0], kBlack, kBlack}, 8));
}

// A 3 x 3 picture at 24 bits: rows of 9 bytes padded to 12.
const Bitmap kNine = Picture(3, 3,
                             {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9),           //
                              Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(16, 17, 18),  //
                              Rgb(19, 20, 21), Rgb(22, 23, 24), Rgb(25, 26, 27)},
                             24);
// Offset of the first pixel byte in a default layout: file header plus info header, with no colour
// table at 24 bits.
constexpr std::size_t kHeaders = 14 + 40;

TEST(BmpReader, short_file_reads_the_bottom_rows_present)
{
    // Rows are stored bottom first here, so cutting the end of the file loses the top of the
    // picture.
    Bytes bytes = MakeBmp(kNine, {});
    bytes.resize(kHeaders + 12 + 5);  // the bottom row, then one whole pixel and a part
    // The five extra bytes hold the pixel (10, 11, 12) and two bytes of the next one. That
    // incomplete pixel stays black instead of taking the components that are there.
    const Bitmap expected = Picture(3, 3,
                                    {kBlack, kBlack, kBlack,           //
                                     Rgb(10, 11, 12), kBlack, kBlack,  //
                                     Rgb(19, 20, 21), Rgb(22, 23, 24), Rgb(25, 26, 27)},
                                    24);
    EXPECT_EQ(Read(bytes), expected);
}

TEST(BmpReader, short_top_down_file_reads_the_top_rows_present)
{
    Bytes bytes = MakeBmp(kNine, {.topDown = true});
    // Keeps the first stored row, which is now the top one, and exactly one pixel of the second.
    bytes.resize(kHeaders + 12 + 3);
    const Bitmap expected = Picture(3, 3,
                                    {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9),  //
                                     Rgb(10, 11, 12), kBlack, kBlack,           //
                                     kBlack, kBlack, kBlack},
                                    24);
    EXPECT_EQ(Read(bytes), expected);
}

TEST(BmpReader, image_size_field_bounds_the_pixel_data)
{
    Bytes bytes = MakeBmp(kNine, {});
    // The field is four bytes at 14 + 20. The fixture wrote 3 x 12 = 36 there, which fits its low
    // byte, so changing that byte alone makes the value 12.
    bytes[34] = 12;  // image size: one row although three are stored
    const Bitmap expected = Picture(3, 3,
                                    {kBlack, kBlack, kBlack,  //
                                     kBlack, kBlack, kBlack,  //
                                     Rgb(19, 20, 21), Rgb(22, 23, 24), Rgb(25, 26, 27)},
                                    24);
    EXPECT_EQ(Read(bytes), expected);
}

TEST(BmpReader, pixel_offset_field_is_not_used)
{
    Bytes bytes = MakeBmp(kNine, {});
    // An offset of at least 65535 in a file of 90 bytes: a reader that went there would find no
    // pixels.
    bytes[10] = 0xFF;  // the file header's offset of the pixel data
    bytes[11] = 0xFF;
    EXPECT_EQ(Read(bytes), kNine);
}

// Hand-made RLE streams on a 4 x 2 picture (palette kTwo); the bottom row comes first.
struct RleCase {
    const char* name;
    std::uint32_t compression;
    // The pixel data exactly as stored, including any padding bytes the case needs.
    Bytes stream;
    std::vector<Color> expected;  // top row first
};

// Covers where drawing goes after each escape and what happens at the edges: a run never wraps
// into the next row, pixels outside the picture are dropped, and data that ends early leaves the
// rest black without a failure.
TEST(BmpReader, run_length_escapes_and_clipping)
{
    const Color a = kTwo[0], b = kTwo[1], k = kBlack;
    // Traced for "rle8 delta": {1, 1} draws b at column 0 of the bottom row; {0, 2, 2, 1} moves
    // two right and one up, to column 3 of the top row; {1, 0} draws a there. In "rle4 absolute
    // padded", five 4-bit indices take three bytes plus one of padding. The row holds only four,
    // so the fifth is dropped, but its byte and the padding must still be consumed for the end of
    // line to be found.
    const std::vector<RleCase> cases = {
        {"rle8 runs and end of line", 1, {2, 1, 2, 0, 0, 0, 4, 0, 0, 1}, {a, a, a, a, b, b, a, a}},
        {"rle8 end of bitmap stops", 1, {1, 1, 0, 1, 4, 1}, {k, k, k, k, b, k, k, k}},
        {"rle8 delta", 1, {1, 1, 0, 2, 2, 1, 1, 0}, {k, k, k, a, b, k, k, k}},
        {"rle8 absolute with padding", 1, {0, 3, 1, 0, 1, 0, 1, 0}, {k, k, k, k, b, a, b, a}},
        {"rle8 run past the row is clipped", 1, {1, 0, 0, 0, 9, 1}, {b, b, b, b, a, k, k, k}},
        {"rle8 absolute past the row is clipped",
         1,
         {1, 0, 0, 0, 0, 6, 1, 1, 1, 1, 1, 1},
         {b, b, b, b, a, k, k, k}},
        {"rle8 runs past the top are dropped",
         1,
         {0, 0, 0, 0, 4, 1, 4, 1},
         {k, k, k, k, k, k, k, k}},
        {"rle8 delta past the picture", 1, {0, 2, 255, 255, 4, 1}, {k, k, k, k, k, k, k, k}},
        {"rle8 absolute cut by the end of data", 1, {0, 5, 1, 0}, {k, k, k, k, b, a, k, k}},
        {"rle8 delta cut by the end of data", 1, {1, 1, 0, 2, 1}, {k, k, k, k, b, k, k, k}},
        {"rle8 no end marker", 1, {3, 1}, {k, k, k, k, b, b, b, k}},
        {"rle8 index past the table", 1, {2, 7, 1, 1}, {k, k, k, k, k, k, b, k}},
        {"rle4 alternating run", 2, {3, 0x10, 0, 0, 4, 0x01}, {a, b, a, b, b, a, b, k}},
        {"rle4 absolute odd count", 2, {0, 3, 0x10, 0x10}, {k, k, k, k, b, a, b, k}},
        {"rle4 absolute padded",
         2,
         {0, 5, 0x11, 0x01, 0x00, 0, 0, 0, 1, 0x11},
         {b, k, k, k, b, b, a, b}},
        {"rle4 run past the row is clipped", 2, {1, 0x00, 0, 0, 7, 0x01}, {a, b, a, b, a, k, k, k}},
    };
    for (const RleCase& c : cases) {
        // RLE8 goes with 8 bits and RLE4 with 4; other pairings are refused, as the malformed
        // files show. Two colours used put index 7 past the table.
        const BmpLayout layout {
            .bitsPerPixel = static_cast<std::uint16_t>(c.compression == 1 ? 8 : 4),
            .compression = c.compression,
            .palette = kTwo,
            .colorsUsed = 2,
        };
        EXPECT_EQ(Read(MakeBmpAround(4, 2, layout, c.stream)),
                  Picture(4, 2, c.expected, layout.bitsPerPixel))
            << c.name;
    }
}

// Malformed files, by hand. Fields are little-endian; the file header's sizes and offset stay 0.
struct BadFile {
    const char* name;
    Bytes bytes;
    // The text FailureOf and LoadFailure return, which is "no failure" for the control.
    const char* failure;
};

// Expected when the data ends before the headers, masks or colour table are complete; missing
// pixels alone are no failure.
constexpr const char* kReadError = "EReadError: Stream read error";
// Expected when the fields were there to read but their values cannot be accepted.
constexpr const char* kInvalid = "EInvalidGraphic: Bitmap image is not valid";

// The 14 bytes of the file header as a bare comma list, so that it can stand inside a braced
// initialiser.
#define FILE_HEADER 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
// The two four-byte resolution fields, between the image size and the colours used.
#define NO_RESOLUTION 0, 0, 0, 0, 0, 0, 0, 0

// Text that starts with "AV" instead of "BM", repeating a 13-byte pattern to the size asked for.
// Ten bytes must give a read error and fourteen an invalid image: the signature is judged only
// once a whole file header is present.
Bytes Text(std::size_t size)
{
    const std::string line = "AV 100\nDR 90\n";
    Bytes bytes;
    while (bytes.size() < size)
        bytes.push_back(static_cast<std::uint8_t>(line[bytes.size() % line.size()]));
    return bytes;
}

// The table is built on the first call and lives to the end of the program, so the returned
// reference stays valid. Its first row is a good file: it shows that the hand-written layout works
// and that the later rows fail for their own changed or missing bytes.
const std::vector<BadFile>& MalformedFiles()
{
    // Several sizes aim at arithmetic. 100000 x 100000 is 10^10 pixels, which wraps to 1410065408
    // in 32 bits; a row of 2^31 - 1 pixels at 32 bits takes almost 8 GiB; and -2^31 has no
    // positive counterpart in 32 bits, so the height cannot simply be negated. The case with
    // colours used past the file is at 24 bits: a table the pixels do not need must still be
    // passed before them.
    static const std::vector<BadFile> cases = {
        {"valid 1 x 1 control",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         "no failure"},
        {"one byte", {'B'}, kReadError},
        {"ten bytes", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, kReadError},
        {"thirteen bytes", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kReadError},
        {"ten bytes of text", Text(10), kReadError},
        {"a hundred bytes of text", Text(100), kInvalid},
        {"fourteen bytes of text", Text(14), kInvalid},
        {"file header only", {FILE_HEADER}, kReadError},
        {"info header size cut", {FILE_HEADER, 40, 0}, kReadError},
        {"info header cut",
         {FILE_HEADER, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24},
         kReadError},
        {"os2 header cut", {FILE_HEADER, 12, 0, 0, 0, 1, 0, 1, 0, 1}, kReadError},
        {"header size past the file",
         {FILE_HEADER, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0},
         kReadError},
        {"header size too small", {FILE_HEADER, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, kInvalid},
        {"colour table cut",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5},
         kReadError},
        {"os2 colour table cut",
         {FILE_HEADER, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0},
         kReadError},
        {"colours used past the file",
         {FILE_HEADER, 40,   0,    0,    0, 1, 0, 0, 0, 1, 0, 0, 0,
          1,           0,    24,   0,    0, 0, 0, 0, 0, 0, 0, 0, NO_RESOLUTION,
          0xFF,        0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 2, 3, 0},
         kReadError},
        {"masks cut",
         {FILE_HEADER, 40, 0,  0, 0, 1, 0, 0, 0,    1,    0, 0, 0,
          1,           0,  16, 0, 3, 0, 0, 0, 0,    0,    0, 0, NO_RESOLUTION,
          0,           0,  0,  0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0xE0,
          0x07},
         kReadError},
        {"100000 x 100000",
         {FILE_HEADER, 40, 0,  0, 0, 0xA0, 0x86, 0x01, 0, 0xA0, 0x86, 0x01, 0,
          1,           0,  24, 0, 0, 0,    0,    0,    0, 0,    0,    0,    NO_RESOLUTION,
          0,           0,  0,  0, 0, 0,    0,    0},
         kInvalid},
        {"8193 x 8193, just past the cap",
         {FILE_HEADER, 40, 0, 0, 0, 0x01, 0x20,          0, 0, 0x01, 0x20, 0, 0, 1, 0, 1, 0, 0, 0,
          0,           0,  0, 0, 0, 0,    NO_RESOLUTION, 0, 0, 0,    0,    0, 0, 0, 0},
         kInvalid},
        {"one row of 2^31 - 1",
         {FILE_HEADER, 40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F,          1, 0, 0, 0, 1, 0, 32, 0,
          0,           0,  0, 0, 0, 0,    0,    0,    NO_RESOLUTION, 0, 0, 0, 0, 0, 0, 0,  0},
         kInvalid},
        {"negative width",
         {FILE_HEADER, 40, 0, 0, 0, 0xFF, 0xFF,          0xFF, 0xFF, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0,
          0,           0,  0, 0, 0, 0,    NO_RESOLUTION, 0,    0,    0, 0, 0, 0, 0, 0, 1,  2, 3, 0},
         kInvalid},
        {"zero width",
         {FILE_HEADER,   40, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0},
         kInvalid},
        {"zero height",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0},
         kInvalid},
        {"height -2^31",
         {FILE_HEADER, 40, 0,  0, 0, 1, 0, 0, 0, 0, 0, 0, 0x80,
          1,           0,  24, 0, 0, 0, 0, 0, 0, 0, 0, 0, NO_RESOLUTION,
          0,           0,  0,  0, 0, 0, 0, 0},
         kInvalid},
        {"os2 zero width", {FILE_HEADER, 12, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0}, kInvalid},
        {"os2 zero height", {FILE_HEADER, 12, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0}, kInvalid},
        {"planes 2",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         kInvalid},
        {"planes 0",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         kInvalid},
        {"os2 planes 2", {FILE_HEADER, 12, 0, 0, 0, 1, 0, 1, 0, 2, 0, 24, 0, 1, 2, 3, 0}, kInvalid},
        {"unknown compression 4",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 4, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         kInvalid},
        {"bits per pixel 2",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         kInvalid},
        {"bits per pixel 0",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0},
         kInvalid},
        {"rle8 at 4 bits",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0},
         kInvalid},
        {"rle4 at 8 bits",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 2, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0},
         kInvalid},
        {"bit fields at 24 bits",
         {FILE_HEADER,   40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 3, 0, 0, 0, 0, 0, 0, 0,
          NO_RESOLUTION, 0,  0, 0, 0, 0, 0, 0, 0},
         kInvalid},
        {"top-down rle8",
         {FILE_HEADER, 40, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
          1,           0,  8, 0, 1, 0, 0, 0, 0, 0,    0,    0,    NO_RESOLUTION,
          0,           0,  0, 0, 0, 0, 0, 0},
         kInvalid},
    };
    return cases;
}

TEST(BmpReader, rejects_malformed_files)
{
    for (const BadFile& c : MalformedFiles()) EXPECT_EQ(FailureOf(c.bytes), c.failure) << c.name;
}

// Files on disk, looked up by name from the working directory as the program does.
class BmpFile : public testing::Test {
protected:
    // The working directory belongs to the whole process, so tests of this fixture cannot run side
    // by side in threads.
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "bmpreader.XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
        // pattern then holds the real name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Saved before the change, since TearDown has to return there.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    void TearDown() override
    {
        // Leaves the directory before deleting it, so the process is not left in one that no
        // longer exists.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    // Replaces any file of that name. The stream is flushed and closed on return, so a following
    // truncate or load sees all the bytes.
    static void Write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Gives the same text form as FailureOf, so one table of expected failures serves memory and
    // disk.
    static std::string LoadFailure(const std::string& name)
    {
        try {
            LoadBmpFile(name);
        } catch (const Exception& failure) {
            return std::string(failure.Kind()) + ": " + failure.Message();
        }
        return "no failure";
    }

    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

TEST_F(BmpFile, loads_by_bare_name)
{
    Write("Tortue090.bmp", MakeBmp(kNine, {}));
    EXPECT_EQ(LoadBmpFile("Tortue090.bmp"), kNine);
}

TEST_F(BmpFile, empty_file_is_an_empty_picture)
{
    Write("Tortue000.bmp", {});
    EXPECT_TRUE(LoadBmpFile("Tortue000.bmp").Empty());
}

TEST_F(BmpFile, short_file_is_a_read_error)
{
    Write("Tortue000.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(LoadFailure("Tortue000.bmp"), kReadError);
}

TEST_F(BmpFile, missing_file_cannot_be_opened)
{
    EXPECT_EQ(LoadFailure("Tortue010.bmp"), "EFOpenError: Cannot open file Tortue010.bmp");
}

// A file with the right name exists, so folding case or trimming the space would find it and
// report no failure. The first check needs a file system that distinguishes case.
TEST_F(BmpFile, name_is_not_altered)
{
    Write("Tortue010.bmp", MakeBmp(kNine, {}));
    EXPECT_EQ(LoadFailure("tortue010.bmp"), "EFOpenError: Cannot open file tortue010.bmp");
    EXPECT_EQ(LoadFailure("Tortue010.bmp "), "EFOpenError: Cannot open file Tortue010.bmp ");
}

// Names that are not a regular file are refused at once: a FIFO without a writer would stall a
// blocking open, a device would feed the reader forever.
struct NotARegularFile {
    const char* what;
    // Creates the entry in the current directory. An ASSERT inside it returns only from the
    // lambda, so the caller has to check for fatal failures itself.
    std::function<void()> make;
    std::string name;  // as passed to the reader
};

TEST_F(BmpFile, only_regular_files_are_read)
{
    // The last name is built with an explicit length of 18: 13 characters, the NUL and ".txt".
    // Without the length the string would stop at the NUL and name the ordinary file.
    const std::vector<NotARegularFile> cases = {
        {"directory", [] { ASSERT_TRUE(std::filesystem::create_directory("Tortue020.bmp")); },
         "Tortue020.bmp"},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("Tortue020.bmp", 0600), 0); }, "Tortue020.bmp"},
        {"link to /dev/zero", [] { ASSERT_EQ(::symlink("/dev/zero", "Tortue020.bmp"), 0); },
         "Tortue020.bmp"},
        {"link to a directory", [] { ASSERT_EQ(::symlink("/", "Tortue020.bmp"), 0); },
         "Tortue020.bmp"},
        // The NUL would end the name early, at a file that is there.
        {"name with a NUL inside", [] { Write("Tortue020.bmp", MakeBmp(kNine, {})); },
         std::string("Tortue020.bmp\0.txt", 18)},
    };
    for (const NotARegularFile& c : cases) {
        // Clears the previous case's entry, whatever its type. remove_all deletes a symbolic link
        // itself and does not follow it, which matters for the link to "/".
        std::filesystem::remove_all("Tortue020.bmp");
        ASSERT_NO_FATAL_FAILURE(c.make()) << c.what;
        EXPECT_EQ(LoadFailure(c.name), "EFOpenError: Cannot open file " + c.name) << c.what;
    }
}

// Every malformed file fails from disk as it does from memory, and every cut of every form
// reads the same: the file is read by the same decoder, only never further than it needs.
TEST_F(BmpFile, malformed_files_fail_alike_from_disk)
{
    for (const BadFile& c : MalformedFiles()) {
        Write("Tortue000.bmp", c.bytes);
        EXPECT_EQ(LoadFailure("Tortue000.bmp"), c.failure) << c.name;
    }
}

using Outcome = std::variant<Bitmap, std::string>;  // the picture, or "Kind: message"

// Makes success and failure comparable as one value: two outcomes are equal only if both are
// pictures or both are texts, and their contents match.
Outcome OutcomeOf(const std::function<Bitmap()>& read)
{
    try {
        return read();
    } catch (const Exception& failure) {
        return std::string(failure.Kind()) + ": " + failure.Message();
    }
}

TEST_F(BmpFile, files_cut_anywhere_read_as_from_memory)
{
    for (const BmpSample& sample : BmpSamples()) {
        // Written to disk once per sample; the shorter files are made by truncating it.
        const Bytes whole = MakeBmp(SamplePicture(sample), sample.layout);
        Write("Tortue000.bmp", whole);
        // Every length through the headers and the masks, every fifth after them; the file is
        // cut from its end, shorter each time.
        const std::size_t headers = 14 + sample.layout.headerSize + 12;
        std::vector<std::size_t> sizes;
        // With a 40-byte header, headers is 66, so the sizes are 0, 1, 2 up to 66, then 71, 76 and
        // so on. The 12 bytes for masks are counted for every layout, whether it has masks or not.
        for (std::size_t size = 0; size <= whole.size(); size += size < headers ? 1 : 5)
            sizes.push_back(size);
        // Longest first, because truncate can only take bytes away from the file; growing it again
        // would append zeros instead of the original data.
        for (auto size = sizes.rbegin(); size != sizes.rend(); ++size) {
            ASSERT_EQ(::truncate("Tortue000.bmp", static_cast<off_t>(*size)), 0);
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(*size));
            EXPECT_EQ(OutcomeOf([] { return LoadBmpFile("Tortue000.bmp"); }),
                      OutcomeOf([&cut] { return Read(cut); }))
                << sample.name << " cut to " << *size << " bytes";
        }
    }
}

// Counts the bytes a reader takes from a file.
class CountingSource : public ByteSource {
public:
    // Keeps a reference and does not own the source, which must outlive this object.
    explicit CountingSource(ByteSource& file) : file_(file) { }
    std::size_t Read(std::uint8_t* out, std::size_t count) override
    {
        // Counts what was delivered, not what was asked for, so a large request near the end of
        // the file adds only the bytes that were there.
        const std::size_t got = file_.Read(out, count);
        read += got;
        return got;
    }
    // Passed on without counting: bytes skipped are not bytes read, which lets a reader step over
    // a 16 GiB table within its limit.
    std::uint64_t Skip(std::uint64_t count) override { return file_.Skip(count); }

    std::uint64_t read = 0;

private:
    ByteSource& file_;
};

// 64 bits wide, since products such as 6 * kGiB do not fit in 32.
constexpr std::uint64_t kGiB = std::uint64_t {1} << 30;
constexpr std::uint64_t kBlock =
    std::uint64_t {64} * 1024;  // run-length data is read ahead by up to a block

// Stores value lowest byte first over four existing bytes; at + 4 must not exceed the size.
void SetU32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A file of gigabytes (sparse: only its start is written, zeros follow) whose picture lies in its
// first bytes.
struct LongFile {
    const char* name;
    Bytes start;
    // Length the file is extended to after start has been written.
    std::uint64_t size;
    Outcome expected;
    std::uint64_t maxRead;  // of the file's bytes, by the reader
};

// Each case pairs a huge file or a huge header field with a small limit on reading, so a reader
// that trusts the field or reads to the end exceeds maxRead. The plain case may take 54 + 27 x 84
// = 2322 bytes out of 6 GiB.
std::vector<LongFile> LongFiles()
{
    const std::vector<Color> colors = {kWhite, kBlack, Rgb(0x12, 0x34, 0x56)};
    const Bitmap turtle = PatternPicture(27, 27, colors);
    const Bytes turtleFile = MakeBmp(turtle, {});
    Bytes statedHuge = turtleFile;
    SetU32(statedHuge, 34, 0xFFFFFFFF);  // image size

    // The sample must exist under this name, because the result is dereferenced unchecked. Making
    // one side a std::string compares the text and not the pointers.
    const BmpSample& rle8 =
        *std::find_if(BmpSamples().begin(), BmpSamples().end(),
                      [](const BmpSample& s) { return s.name == std::string("rle8"); });
    Bytes rleHuge = MakeBmp(SamplePicture(rle8), rle8.layout);
    SetU32(rleHuge, 34, 0xFFFFFFFF);

    // 8 bits, 2^32 - 1 colours: 256 kept, the other 16 GiB of the table passed over; the pixels
    // after it are zeros, index 0.
    std::vector<Color> palette(256);
    // Entry 0 becomes (0, 255, 7), not black, so pixels read as index 0 can be told from pixels
    // that were never filled.
    for (std::uint32_t i = 0; i < palette.size(); ++i) palette[i] = Rgb(i, 255 - i, 7);
    Bytes longTable = MakeBmpAround(5, 3, {.bitsPerPixel = 8, .palette = palette}, {});
    // Patched afterwards so that only 256 entries are really stored, 1078 bytes with the headers.
    // The claimed table takes 4 bytes short of 16 GiB: a 20 GiB file has room for it and the
    // pixels, a 6 GiB one does not and must fail.
    SetU32(longTable, 46, 0xFFFFFFFF);  // colours used
    constexpr std::uint64_t kRowsAfterTable =
        std::uint64_t {3} * 8;  // three rows of 5 bytes, padded
    const Bitmap firstColor(Bitmap {
        .width = 5, .height = 3, .pixels = std::vector<Color>(15, palette[0]), .bitsPerPixel = 8});

    return {
        {"27 x 27 then 6 GiB of zeros", turtleFile, 6 * kGiB, Bitmap(turtle), turtleFile.size()},
        {"image size field of 4 GiB", statedHuge, 6 * kGiB, Bitmap(turtle), statedHuge.size()},
        {"rle8 with an image size of 4 GiB", rleHuge, 6 * kGiB, SamplePicture(rle8),
         rleHuge.size() + kBlock},
        {"colour table of 16 GiB", longTable, 20 * kGiB, firstColor,
         longTable.size() + kRowsAfterTable},
        {"colour table past the end of 6 GiB", longTable, 6 * kGiB,
         std::string("EReadError: Stream read error"), longTable.size()},
    };
}

TEST_F(BmpFile, long_files_are_read_only_as_far_as_the_picture)
{
    for (const LongFile& c : LongFiles()) {
        Write("Tortue090.bmp", c.start);
        // Here truncate lengthens the file; the added part reads as zeros without being written.
        ASSERT_EQ(::truncate("Tortue090.bmp", static_cast<off_t>(c.size)), 0) << c.name;
        EXPECT_EQ(OutcomeOf([] { return LoadBmpFile("Tortue090.bmp"); }), c.expected) << c.name;

        // Reads the file a second time through the counter, as LoadBmpFile opens the file itself
        // and leaves no place to put one.
        InputFile file("Tortue090.bmp");
        CountingSource counting(file);
        // The outcome was checked above. OutcomeOf only keeps the failure expected in the last
        // case from leaving the test.
        OutcomeOf([&counting] { return ReadBmp(counting); });
        EXPECT_LE(counting.read, c.maxRead) << c.name;
    }
}

TEST_F(BmpFile, unreadable_file_cannot_be_opened)
{
    Write("Tortue030.bmp", MakeBmp(kNine, {}));
    ASSERT_EQ(::chmod("Tortue030.bmp", 0), 0);
    const std::string expected = "EFOpenError: Cannot open file Tortue030.bmp";
    // Without root the mode of 0 is enough to refuse the open, so the check can run in this
    // process.
    if (::geteuid() != 0) {
        EXPECT_EQ(LoadFailure("Tortue030.bmp"), expected);
        return;
    }
    // Root reads through permission bits, so the load runs in a child that has given root up.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    // mkdtemp creates the directory for its owner alone, hence the wider mode set just before:
    // without it the child would be stopped at the directory, not at the file under test.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // The child leaves by _exit so that it never runs TearDown, which would delete the
        // directory under the parent. Its status is 0 for the expected failure, 1 for any other
        // result and 2 if it could not switch user.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(LoadFailure("Tortue030.bmp") == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status means something only if the child ended by itself; one killed by a signal
    // fails here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged load did not fail with " << expected;
}

// Inputs on which the fuzzer once found a fault: each must now read or fail cleanly.
TEST(BmpReader, fuzz_regressions_read_or_fail_cleanly)
{
    const std::filesystem::path dir =
        std::filesystem::path(RAVINELLE_ASSETS_DIR) / "../fuzz/regressions/bmp";
    // Without the directory there is nothing to replay, and the test passes.
    if (!std::filesystem::exists(dir)) return;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The decoded picture is not compared with anything: a file passes if reading returns, or
        // throws an Exception with a message that is not empty.
        try {
            Read(bytes);
        } catch (const Exception& failure) {
            EXPECT_STRNE(failure.what(), "") << entry.path();
        }
    }
}

}  // namespace
