/*
 * Builds BMP files in memory as input for picture-loading tests. MakeBmp encodes a picture's
 * pixels as plain or run-length rows and hands them to MakeBmpAround, which puts the headers,
 * masks and colour table in front. BmpSamples pairs layouts with colours for PatternPicture to
 * paint, so a decoded file can be compared with the picture it came from. ClaimingBmp and
 * LargePictureSeeds go straight to MakeBmpAround to declare sizes that a few bytes of data don't
 * fill. Both lists are built on first use and shared after that.
 */
#include "BmpFixtures.h"

#include <algorithm>
#include <bit>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace {

// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool Indexed(const BmpLayout& layout)
{
    return layout.bitsPerPixel <= 8;
}

// Where each component sits in a packed 16-bit or 32-bit pixel. Only compression 3 takes the
// layout's own masks; otherwise 16 bits means 5-5-5 and the rest 8-8-8.
std::array<std::uint32_t, 3> Masks(const BmpLayout& layout)
{
    if (layout.compression == 3) return layout.masks;
    if (layout.bitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

// Scales a component from 0..255 to the width of a contiguous mask, rounding to nearest, and moves
// it into place. With mask 0x07E0 the shift is 5 and max is 63, so 128 gives (128 * 63 + 127) /
// 255 = 32, stored as 0x0400.
std::uint32_t Quantize(std::uint32_t component, std::uint32_t mask)
{
    // An empty mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    // 64 bits wide so that the product with the component can't overflow, even under a full 32-bit
    // mask.
    const std::uint64_t max = mask >> shift;
    return static_cast<std::uint32_t>((component * max + 127) / 255) << shift & mask;
}

// The colour must match a palette entry exactly, alpha included; of duplicates, the first wins.
std::uint32_t PaletteIndex(const BmpLayout& layout, Color color)
{
    const auto found = std::find(layout.palette.begin(), layout.palette.end(), color);
    if (found == layout.palette.end())
        throw std::invalid_argument("fixture colour not in the palette");
    return static_cast<std::uint32_t>(found - layout.palette.begin());
}

// Rows are padded to a multiple of four bytes: 37 pixels of 24 bits are 888 bits, (888 + 31) / 32
// = 28 words, so 112 bytes for 111 bytes of pixels.
std::uint64_t RowBytes(std::int32_t width, std::uint16_t bits)
{
    return (std::uint64_t(width) * bits + 31) / 32 * 4;
}

std::vector<std::uint8_t> UncompressedRows(const Bitmap& picture, const BmpLayout& layout)
{
    const std::uint16_t bits = layout.bitsPerPixel;
    const auto masks = Masks(layout);
    std::vector<std::uint8_t> out;
    for (std::int32_t row = 0; row < picture.height; ++row) {
        // BMP rows run from the bottom up unless the layout is top-down, so the first stored row
        // is normally y = height - 1.
        const std::int32_t y = layout.topDown ? row : picture.height - 1 - row;
        // The zeros serve as row padding and as the blank bits that the indexed depths OR their
        // pixels into.
        std::vector<std::uint8_t> bytes(RowBytes(picture.width, bits), 0);
        for (std::int32_t x = 0; x < picture.width; ++x) {
            const auto px = static_cast<std::size_t>(x);  // the pixel's index in the row
            const Color c = picture.At(x, y);
            const std::uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            const std::uint32_t packed =
                Quantize(r, masks[0]) | Quantize(g, masks[1]) | Quantize(b, masks[2]);
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const std::uint32_t index = PaletteIndex(layout, c);
                const std::size_t bit = px * bits;
                // The leftmost pixel takes the highest bits. At 4 bits, pixel 2 starts at bit 8
                // and is shifted by 4 into the high half of byte 1; pixel 3 starts at bit 12 and
                // is shifted by 0 into the low half.
                bytes[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
                break;
            }
            case 16:
                bytes[2 * px] = static_cast<std::uint8_t>(packed);
                bytes[2 * px + 1] = static_cast<std::uint8_t>(packed >> 8);
                break;
            case 24:
                // 24-bit pixels have a fixed blue, green, red order, so the masks play no part
                // here.
                bytes[3 * px] = static_cast<std::uint8_t>(b);
                bytes[3 * px + 1] = static_cast<std::uint8_t>(g);
                bytes[3 * px + 2] = static_cast<std::uint8_t>(r);
                break;
            case 32:
                for (int i = 0; i < 4; ++i)
                    bytes[4 * px + i] = static_cast<std::uint8_t>(packed >> (8 * i));
                break;
            default: throw std::invalid_argument("fixture depth not supported");
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// One row of palette indices as RLE8 or RLE4: runs of two or more alike as encoded runs, stretches
// of three or more unlike pixels as absolute runs, anything shorter as runs of one.
void EncodeRleRow(const std::vector<std::uint32_t>& indices, bool fourBits,
                  std::vector<std::uint8_t>& out)
{
    const std::size_t n = indices.size();
    // Only three alike end an absolute stretch; a pair stays inside it. The row 1 2 3 3 4 5 5 5
    // becomes one absolute run of five pixels, then an encoded run of three.
    auto runStartsAt = [&](std::size_t j) {
        return j + 2 < n && indices[j] == indices[j + 1] && indices[j + 1] == indices[j + 2];
    };
    auto encoded = [&](std::size_t count, std::uint32_t index) {
        out.push_back(static_cast<std::uint8_t>(count));
        // An RLE4 run alternates between the two halves of its byte, so one colour has to fill
        // both: index 5 is written as 0x55.
        out.push_back(static_cast<std::uint8_t>(fourBits ? index << 4 | index : index));
    };
    std::size_t i = 0;
    while (i < n) {
        // Counts are stored in one byte, hence the limit of 255; a longer run goes on as a new
        // one.
        std::size_t run = 1;
        while (i + run < n && run < 255 && indices[i + run] == indices[i]) ++run;
        if (run >= 2) {
            encoded(run, indices[i]);
            i += run;
            continue;
        }
        // A run of one means the next pixel differs or the row ends, so no three alike start at i
        // and the stretch takes in at least one pixel. Without that the outer loop would not
        // advance.
        std::size_t end = i;
        while (end < n && end - i < 255 && !runStartsAt(end)) ++end;
        const std::size_t length = end - i;
        // After a zero byte, the values 0, 1 and 2 mean end of line, end of bitmap and delta, so
        // an absolute run can't be shorter than three.
        if (length < 3) {
            for (std::size_t k = i; k < end; ++k) encoded(1, indices[k]);
        } else {
            out.push_back(0);
            // The length counts pixels, not bytes, in RLE4 too.
            out.push_back(static_cast<std::uint8_t>(length));
            std::vector<std::uint8_t> stored;
            for (std::size_t k = i; k < end; ++k) {
                // RLE4 packs two pixels to a byte, high half first, counted from the start of the
                // stretch and not of the row.
                if (!fourBits)
                    stored.push_back(static_cast<std::uint8_t>(indices[k]));
                else if ((k - i) % 2 == 0)
                    stored.push_back(static_cast<std::uint8_t>(indices[k] << 4));
                else
                    stored.back() |= static_cast<std::uint8_t>(indices[k]);
            }
            // Absolute runs are padded to an even number of bytes: five RLE4 pixels take three
            // bytes and one of padding.
            if (stored.size() % 2 != 0) stored.push_back(0);
            out.insert(out.end(), stored.begin(), stored.end());
        }
        i = end;
    }
}

// Rows go from the bottom up whatever layout.topDown says, as run-length bitmaps can't be
// top-down.
std::vector<std::uint8_t> RunLengthRows(const Bitmap& picture, const BmpLayout& layout)
{
    std::vector<std::uint8_t> out;
    for (std::int32_t y = picture.height - 1; y >= 0; --y) {
        std::vector<std::uint32_t> indices;
        indices.reserve(picture.width);
        for (std::int32_t x = 0; x < picture.width; ++x)
            indices.push_back(PaletteIndex(layout, picture.At(x, y)));
        EncodeRleRow(indices, layout.compression == 2, out);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // end of bitmap after the top row, else end of line
    }
    return out;
}

// Components must be within 0..255, since they are not masked and would spill into their
// neighbours. The alpha is opaque.
constexpr Color Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

std::vector<Color> Colors(std::uint32_t count, Color (*make)(std::uint32_t))
{
    std::vector<Color> colors;
    colors.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) colors.push_back(make(i));
    return colors;
}

BmpLayout Indexed(std::uint32_t headerSize, std::uint16_t bits, std::vector<Color> palette)
{
    BmpLayout layout;
    layout.headerSize = headerSize;
    layout.bitsPerPixel = bits;
    layout.palette = std::move(palette);
    return layout;
}

}  // namespace

namespace {

// The colours of a sample must survive its layout exactly. For indexed depths they have to be in
// the palette, or PaletteIndex throws; for masks narrower than 8 bits they have to be the corner
// colours.
std::vector<BmpSample> MakeSamples()
{
    const std::vector<Color> kTwo = {Rgb(0x12, 0x34, 0x56), Rgb(0xFE, 0xDC, 0xBA)};
    const std::vector<Color> kSixteen =
        Colors(16, [](std::uint32_t i) { return Rgb(i * 16, 255 - i * 16, i * 7); });
    // Red equals i, so all 256 colours differ and each one is found at its own index.
    const std::vector<Color> kAll256 =
        Colors(256, [](std::uint32_t i) { return Rgb(i, (i * 37) & 0xFF, 255 - i); });
    // Exact under any mask: every component is 0 or 255.
    const std::vector<Color> kCorners = Colors(
        8, [](std::uint32_t i) { return Rgb(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0); });
    // Fewer colours than the depth allows, for colour tables that are short or filled up with
    // black.
    const std::vector<Color> kFirstFive(kAll256.begin(), kAll256.begin() + 5);
    constexpr std::array<std::uint32_t, 3> k565 = {0xF800, 0x07E0, 0x001F};

    // Some rows store more table entries than they have colours: colorsUsed 300 over two colours
    // writes 298 black ones after them. In table_before_bits24 and table_after_masks_bitfields16
    // the table is unused by the pixels and only moves them further into the file.
    return {
        {"bits1", Indexed(40, 1, kTwo), kTwo},
        {"bits4", Indexed(40, 4, kSixteen), kSixteen},
        {"bits8", Indexed(40, 8, kAll256), kAll256},
        {"bits16_default_555", {.bitsPerPixel = 16}, kCorners},
        {"bits24", {.bitsPerPixel = 24}, kAll256},
        {"bits32", {.bitsPerPixel = 32}, kAll256},
        {"bitfields16_565", {.bitsPerPixel = 16, .compression = 3, .masks = k565}, kCorners},
        {"bitfields32_10bit",
         {.bitsPerPixel = 32, .compression = 3, .masks = {0x3FF00000, 0x000FFC00, 0x000003FF}},
         kCorners},
        {"bitfields32_blue_high",
         {.bitsPerPixel = 32, .compression = 3, .masks = {0x0000FF, 0x00FF00, 0xFF0000}},
         kAll256},
        {"rle8", {.bitsPerPixel = 8, .compression = 1, .palette = kAll256}, kAll256},
        {"rle8_no_image_size",
         {.bitsPerPixel = 8, .compression = 1, .palette = kSixteen, .writeImageSize = false},
         kSixteen},
        {"rle4", {.bitsPerPixel = 4, .compression = 2, .palette = kSixteen}, kSixteen},
        {"os2_bits1", Indexed(12, 1, kTwo), kTwo},
        {"os2_bits4", Indexed(12, 4, kSixteen), kSixteen},
        {"os2_bits8", Indexed(12, 8, kAll256), kAll256},
        {"os2_bits24", {.headerSize = 12, .bitsPerPixel = 24}, kAll256},
        {"v4_bits24", {.headerSize = 108, .bitsPerPixel = 24}, kAll256},
        {"v4_bitfields16_565",
         {.headerSize = 108, .bitsPerPixel = 16, .compression = 3, .masks = k565},
         kCorners},
        {"v5_bitfields32",
         {.headerSize = 124,
          .bitsPerPixel = 32,
          .compression = 3,
          .masks = {0xFF0000, 0xFF00, 0xFF}},
         kAll256},
        {"v5_bits8", Indexed(124, 8, kAll256), kAll256},
        {"v5_rle4",
         {.headerSize = 124, .bitsPerPixel = 4, .compression = 2, .palette = kSixteen},
         kSixteen},
        {"header16_bits24", {.headerSize = 16, .bitsPerPixel = 24}, kAll256},
        {"header64_bits8", Indexed(64, 8, kAll256), kAll256},
        {"top_down_bits1", {.bitsPerPixel = 1, .topDown = true, .palette = kTwo}, kTwo},
        {"top_down_bits4", {.bitsPerPixel = 4, .topDown = true, .palette = kSixteen}, kSixteen},
        {"top_down_bits8", {.bitsPerPixel = 8, .topDown = true, .palette = kAll256}, kAll256},
        {"top_down_bits24", {.bitsPerPixel = 24, .topDown = true}, kAll256},
        {"top_down_bitfields16",
         {.bitsPerPixel = 16, .compression = 3, .topDown = true, .masks = k565},
         kCorners},
        {"no_image_size_bits24", {.bitsPerPixel = 24, .writeImageSize = false}, kAll256},
        {"colors_used_5_of_256",
         {.bitsPerPixel = 8, .palette = kFirstFive, .colorsUsed = 5},
         kFirstFive},
        {"colors_used_5_of_16",
         {.bitsPerPixel = 4, .palette = kFirstFive, .colorsUsed = 5},
         kFirstFive},
        {"os2_padded_table", Indexed(12, 4, kFirstFive), kFirstFive},
        {"colors_used_more_than_2_to_bits",
         {.bitsPerPixel = 1, .palette = kTwo, .colorsUsed = 300},
         kTwo},
        {"table_before_bits24", {.bitsPerPixel = 24, .palette = kTwo, .colorsUsed = 3}, kAll256},
        {"table_after_masks_bitfields16",
         {.bitsPerPixel = 16, .compression = 3, .colorsUsed = 2, .masks = k565},
         kCorners}};
}

}  // namespace

const std::vector<BmpSample>& BmpSamples()
{
    static const std::vector<BmpSample> samples = MakeSamples();
    return samples;
}

// GoogleTest finds this by the argument's type and shows the name instead of the raw bytes.
void PrintTo(const BmpSample& sample, std::ostream* out)
{
    *out << sample.name;
}

// At a width of 37, rows of every depth below 32 bits end in padding, and 1-bit and 4-bit rows
// also end partway through a byte.
Bitmap SamplePicture(const BmpSample& sample)
{
    Bitmap picture = PatternPicture(37, 6, sample.colors);
    picture.bitsPerPixel = sample.layout.bitsPerPixel;
    return picture;
}

// The size is not checked against pixelData, so a caller can declare a picture that its data
// doesn't match. Pass a positive height for a top-down layout, since the sign is set here.
std::vector<std::uint8_t> MakeBmpAround(std::int32_t width, std::int32_t height,
                                        const BmpLayout& layout,
                                        const std::vector<std::uint8_t>& pixelData)
{
    // The 12-byte header has 16-bit sizes, no fields after the depth, and three-byte colour
    // entries instead of four.
    const bool os2 = layout.headerSize == 12;
    const bool bitFields = layout.compression == 3;

    std::vector<std::uint8_t> info;
    Put32(info, layout.headerSize);
    if (os2) {
        Put16(info, static_cast<std::uint32_t>(width));
        Put16(info, static_cast<std::uint32_t>(height));
        Put16(info, 1);
        Put16(info, layout.bitsPerPixel);
    } else {
        Put32(info, static_cast<std::uint32_t>(width));
        // A negative height is how BMP marks rows stored from the top down.
        Put32(info, static_cast<std::uint32_t>(layout.topDown ? -height : height));
        Put16(info, 1);
        Put16(info, layout.bitsPerPixel);
        Put32(info, layout.compression);
        Put32(info, layout.writeImageSize ? static_cast<std::uint32_t>(pixelData.size()) : 0);
        Put32(info, 2835);  // 72 dpi
        Put32(info, 2835);
        Put32(info, layout.colorsUsed);
        Put32(info, 0);
        // The fields so far make 40 bytes and the masks bring them to 52. A 40-byte header loses
        // the masks again in the resize below, a 16-byte one ends after the depth, and a 124-byte
        // one gains 72 zeros.
        for (std::uint32_t mask : layout.masks) Put32(info, bitFields ? mask : 0);
        info.resize(layout.headerSize, 0);  // shorter headers cut the fields, longer ones add zeros
    }

    std::vector<std::uint8_t> tail;
    // Headers too short to hold the masks have them right behind, ahead of the colour table.
    if (bitFields && layout.headerSize < 52) {
        for (std::uint32_t mask : layout.masks) Put32(tail, mask);
    }
    // A count in colorsUsed wins at any depth. With zero, indexed depths get a full table, 16
    // entries for 4 bits, and deeper ones get none.
    const std::size_t entries = layout.colorsUsed != 0 ? layout.colorsUsed
                                : Indexed(layout)      ? std::size_t {1} << layout.bitsPerPixel
                                                       : 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const Color c = i < layout.palette.size() ? layout.palette[i] : kBlack;
        tail.push_back(static_cast<std::uint8_t>(c));
        tail.push_back(static_cast<std::uint8_t>(c >> 8));
        tail.push_back(static_cast<std::uint8_t>(c >> 16));
        if (!os2) tail.push_back(0);
    }

    std::vector<std::uint8_t> file;
    // The file header is 14 bytes, so 24-bit pixels behind a 40-byte header and no table start at
    // 54. The sum holds only while info, tail and pixelData are appended in this order.
    const std::size_t offset = 14 + info.size() + tail.size();
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<std::uint32_t>(offset + pixelData.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(offset));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), tail.begin(), tail.end());
    file.insert(file.end(), pixelData.begin(), pixelData.end());
    return file;
}

// Compression 2 needs a palette of at most 16 colours, as each index has to fit in four bits.
std::vector<std::uint8_t> MakeBmp(const Bitmap& picture, const BmpLayout& layout)
{
    const bool runLength = layout.compression == 1 || layout.compression == 2;
    const auto pixelData =
        runLength ? RunLengthRows(picture, layout) : UncompressedRows(picture, layout);
    return MakeBmpAround(picture.width, picture.height, layout, pixelData);
}

// Needs at least one colour, because the index is taken modulo their number.
Bitmap PatternPicture(std::int32_t width, std::int32_t height, const std::vector<Color>& colors)
{
    Bitmap picture;
    picture.width = width;
    picture.height = height;
    const std::size_t n = colors.size();
    picture.pixels.assign(static_cast<std::size_t>(width) * height, kBlack);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The left half repeats each colour for four pixels, which gives encoded runs. The
            // right half steps by 7, so neighbours differ unless the number of colours divides 7,
            // which gives absolute runs.
            const std::size_t k =
                x < width / 2 ? std::size_t(x / 4 + y) : std::size_t(x * 7 + y * 3);
            picture.Set(x, y, colors[k % n]);
        }
    }
    return picture;
}

// A negative height asks for a top-down file; MakeBmpAround gets the positive value and restores
// the sign.
std::vector<std::uint8_t> ClaimingBmp(std::int32_t width, std::int32_t height, BmpLayout layout,
                                      const std::vector<std::uint8_t>& data)
{
    layout.topDown = height < 0;
    std::vector<std::uint8_t> file =
        MakeBmpAround(width, height < 0 ? -height : height, layout, data);
    const auto size = static_cast<std::uint32_t>(data.size());
    // The image size field is 20 bytes into the info header, so at 14 + 20 = 34 in the file. It
    // gets the real data size even when writeImageSize is off, and the header must be long enough
    // to have the field.
    for (int i = 0; i < 4; ++i) file[34 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return file;
}

BmpLayout LayoutOf(std::uint16_t bits, std::uint32_t compression, std::vector<Color> palette)
{
    BmpLayout layout;
    layout.bitsPerPixel = bits;
    layout.compression = compression;
    layout.palette = std::move(palette);
    // The table is then exactly as long as the palette. With no palette this is 0, and an indexed
    // depth gets a full table of black.
    layout.colorsUsed = static_cast<std::uint32_t>(layout.palette.size());
    if (compression == 3) layout.masks = {0xF800, 0x07E0, 0x001F};
    return layout;
}

std::vector<std::uint8_t> Repeated(const std::vector<std::uint8_t>& unit, std::size_t times,
                                   const std::vector<std::uint8_t>& tail)
{
    std::vector<std::uint8_t> out;
    out.reserve(unit.size() * times + tail.size());
    for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

const std::vector<BmpSeed>& LargePictureSeeds()
{
    const std::vector<Color> two = {kBlack, kWhite};
    // The declared sizes are huge or far smaller than the runs: 67108864 pixels of 32 bits make a
    // line of 2^31 bits. In large_rle8_deltas each unit moves 255 + 3 = 258 pixels across, so 32
    // units reach 8256, past the edge at 8192.
    static const std::vector<BmpSeed> seeds = {
        {"large_line_of_2p31_bits", ClaimingBmp(67108864, 1, LayoutOf(32))},
        {"large_8192_square", ClaimingBmp(8192, 8192, LayoutOf(32))},
        {"large_8192_square_24_top_down", ClaimingBmp(8192, -8192, LayoutOf(24), {0, 0, 255})},
        {"large_top_down_16", ClaimingBmp(32768, -2048, LayoutOf(16), {0x00, 0x7C, 0xE0, 0x03})},
        {"large_tall_1_bit", ClaimingBmp(1, 67108864, LayoutOf(1, 0, two), {0x80, 0, 0, 0, 0})},
        {"large_wide_bit_fields",
         ClaimingBmp(40000, -16, LayoutOf(16, 3), Repeated({0x00, 0xF8}, 300))},
        {"large_rle8_runs_past_the_edge",
         ClaimingBmp(1, 2, LayoutOf(8, 1, two), Repeated({255, 1}, 512, {0, 0, 1, 1, 0, 1}))},
        {"large_rle8_deltas", ClaimingBmp(8192, 8192, LayoutOf(8, 1, two),
                                          Repeated({0, 2, 255, 255, 3, 1}, 100, {0, 1}))},
        {"large_rle4_runs_past_the_edge",
         ClaimingBmp(3, 2, LayoutOf(4, 2, two),
                     Repeated({255, 0x10, 0, 6, 0x01, 0x10, 0x01, 0}, 256, {0, 1}))},
    };
    return seeds;
}
