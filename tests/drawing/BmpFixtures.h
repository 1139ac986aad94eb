#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Bitmap.h"

// Writes BMP files in every form the reader accepts, for its tests and the fuzzer's seeds.

struct BmpLayout {
    std::uint32_t headerSize = 40;  // 12 (OS/2), 40, 108, 124 or any other size
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;    // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false;             // a negative height (never for OS/2)
    std::vector<Color> palette = {};  // the colour table's entries, padded with black
    std::uint32_t colorsUsed = 0;     // the header field; 0 writes 2^bits entries up to 8 bits
    std::array<std::uint32_t, 3> masks = {};  // red, green, blue, for bit fields
    bool writeImageSize = true;               // false leaves the image size field 0
};

// The whole file for the picture. Indexed depths look each pixel up in the palette (it must be
// there); 16 and 32 bits round each component to its mask (the defaults without bit fields).
// RLE files mix encoded and absolute runs and end every row with an end of line.
std::vector<std::uint8_t> MakeBmp(const Bitmap& picture, const BmpLayout& layout);

// The headers, masks and colour table of a width x height file of that layout, followed by
// pixelData exactly as given: for hand-made pixel rows and RLE streams.
std::vector<std::uint8_t> MakeBmpAround(std::int32_t width, std::int32_t height,
                                        const BmpLayout& layout,
                                        const std::vector<std::uint8_t>& pixelData);

// One form of file with the colours its picture is made of; the test suite's round trips and the
// fuzzer's seed corpus.
struct BmpSample {
    const char* name = "";
    BmpLayout layout = {};
    std::vector<Color> colors = {};
};

// Every depth and compression, OS/2 and 16- to 124-byte headers, top-down, bit fields, short and
// long colour tables.
const std::vector<BmpSample>& BmpSamples();

void PrintTo(const BmpSample& sample, std::ostream* out);  // names the sample in test output

// The sample's 37 x 6 pattern picture, as the reader should return it.
Bitmap SamplePicture(const BmpSample& sample);

// A picture of width x height whose pixels are drawn from colors: runs of four alike on the left,
// a varied pattern on the right, different on every row.
Bitmap PatternPicture(std::int32_t width, std::int32_t height, const std::vector<Color>& colors);

// Headers for width x height (a negative height is top-down) with the layout's colour table or
// masks, then the pixel data as given; the image size field holds the data's length. For files
// that claim far more than they hold.
std::vector<std::uint8_t> ClaimingBmp(std::int32_t width, std::int32_t height, BmpLayout layout,
                                      const std::vector<std::uint8_t>& data = {});

// A layout of that depth and compression with that colour table (all of it used); bit fields
// are 5-6-5.
BmpLayout LayoutOf(std::uint16_t bits, std::uint32_t compression = 0,
                   std::vector<Color> palette = {});

// unit times over, then tail.
std::vector<std::uint8_t> Repeated(const std::vector<std::uint8_t>& unit, std::size_t times,
                                   const std::vector<std::uint8_t>& tail = {});

// Files whose headers declare large pictures, up to the reader's cap and past what a window can
// make, with little or no data: the fuzzers' seeds, which mutation alone does not reach.
struct BmpSeed {
    const char* name = "";
    std::vector<std::uint8_t> bytes;
};
const std::vector<BmpSeed>& LargePictureSeeds();
