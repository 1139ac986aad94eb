#include "BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "ByteSource.h"
#include "Failure.h"
#include "InputFile.h"
#include "PictureLimits.h"

namespace {

// A picture of 64 Mi pixels (8192 x 8192, 256 MiB once decoded) is far beyond any sprite yet still
// fits in memory; a header asking for more is taken as damaged and refused before anything is
// allocated, so a few bytes of file can never make the reader claim gigabytes.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kOs2HeaderSize = 12;         // 16-bit sizes, 3-byte colour entries
constexpr std::uint32_t kMinWindowsHeaderSize = 16;  // up to the bits per pixel
constexpr std::uint32_t kMasksInHeaderSize = 52;     // from here on the header holds the masks
constexpr std::uint32_t kUsedHeaderSize = 52;        // the fields after the masks are not used
constexpr std::uint32_t kMaxIndexedBits = 8;
constexpr std::size_t kMaxKeptColors = std::size_t {1} << kMaxIndexedBits;
constexpr std::size_t kBlockSize = std::size_t {64} * 1024;  // pixel data is read in blocks

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
};

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Bitmap image is not valid");
}

std::uint64_t MultiplyOrInvalid(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) Invalid();
    return product;
}

[[noreturn]] void ReadError()
{
    throw EReadError("Stream read error");
}

// The bytes of a picture held in memory.
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }

    std::size_t Read(std::uint8_t* out, std::size_t count) override
    {
        const std::size_t n = std::min(count, size_ - position_);
        if (n != 0) std::memcpy(out, data_ + position_, n);
        position_ += n;
        return n;
    }

    std::uint64_t Skip(std::uint64_t count) override
    {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position_));
        position_ += n;
        return n;
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

// Headers, masks and colour table: parts that must be there whole.
void ReadWhole(ByteSource& in, std::uint8_t* out, std::size_t count)
{
    if (in.Read(out, count) != count) ReadError();
}

void SkipWhole(ByteSource& in, std::uint64_t count)
{
    if (in.Skip(count) != count) ReadError();
}

std::uint32_t ReadU32(ByteSource& in)
{
    std::array<std::uint8_t, 4> bytes {};
    ReadWhole(in, bytes.data(), bytes.size());
    return ByteReader(bytes.data(), bytes.size()).ReadU32();
}

// The pixel data, read in blocks and never past its stated length, so that a file far longer
// than its picture is not read to its end. The decoders work on the block in place.
class PixelInput {
public:
    PixelInput(ByteSource& source, std::uint64_t length)
        : source_(source), left_(length),
          block_(static_cast<std::size_t>(std::min<std::uint64_t>(length, kBlockSize)))
    { }

    // Makes up to count bytes (at most a block) readable at Data(); fewer only where the data
    // ends.
    std::size_t Contiguous(std::size_t count)
    {
        if (end_ - position_ < count) Refill();
        return std::min(count, end_ - position_);
    }
    const std::uint8_t* Data() const { return block_.data() + position_; }
    void Consume(std::size_t count) { position_ += count; }

    // False at the end of the data.
    bool Byte(std::uint8_t& out)
    {
        if (position_ == end_ && !Refill()) return false;
        out = block_[position_++];
        return true;
    }

    // Passes over the encoded runs that follow, up to the first pair that is not one, adding
    // their lengths to x: runs that fall wholly outside the picture need no other work.
    void SkipRuns(std::int64_t& x)
    {
        for (;;) {
            const std::uint8_t* p = block_.data() + position_;
            const std::uint8_t* const last = block_.data() + end_ - 1;  // a pair needs two bytes
            while (p < last && p[0] != 0) {
                x += p[0];
                p += 2;
            }
            position_ = static_cast<std::size_t>(p - block_.data());
            if (p < last || !Refill()) return;  // an escape pair, or the end of the data
        }
    }

    // False when the data ends first.
    bool Skip(std::size_t count)
    {
        while (count > 0) {
            if (position_ == end_ && !Refill()) return false;
            const std::size_t n = std::min(count, end_ - position_);
            position_ += n;
            count -= n;
        }
        return true;
    }

private:
    // Moves the unread bytes to the front and fills the rest of the block; false when no byte
    // came.
    bool Refill()
    {
        const std::size_t unread = end_ - position_;
        std::memmove(block_.data(), block_.data() + position_, unread);
        position_ = 0;
        end_ = unread;
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_.size() - unread, left_));
        const std::size_t got = wanted == 0 ? 0 : source_.Read(block_.data() + unread, wanted);
        left_ = got < wanted ? 0 : left_ - got;  // a short read is the end of the file
        end_ += got;
        return got > 0;
    }

    ByteSource& source_;
    std::uint64_t left_ = 0;
    std::vector<std::uint8_t> block_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
};

struct InfoHeader {
    std::int64_t width = 0;
    std::int64_t rows = 0;
    bool bottomUp = true;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    bool os2 = false;
    bool masksInHeader = false;
    std::array<std::uint32_t, 3> masks = {};  // red, green, blue
};

// One colour component of a 16- or 32-bit pixel, scaled from its mask's width to 8 bits.
class Channel {
public:
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_)
    { }

    std::uint32_t Expand(std::uint32_t pixel) const
    {
        if (max_ == 0) return 0;
        const std::uint64_t value = (pixel & mask_) >> shift_;  // never above max_
        return static_cast<std::uint32_t>((value * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint64_t max_ = 0;
};

struct Palette {
    std::vector<Color> colors;

    // An index past the table (a short colours-used, or a damaged pixel) shows black.
    Color operator[](std::uint32_t index) const
    {
        return index < colors.size() ? colors[index] : kBlack;
    }
};

Color Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// False for a file of zero bytes.
bool ReadFileHeader(ByteSource& in)
{
    std::array<std::uint8_t, kFileHeaderSize> header {};
    const std::size_t got = in.Read(header.data(), header.size());
    if (got == 0) return false;
    if (got < header.size()) ReadError();
    if (header[0] != 'B' || header[1] != 'M') Invalid();
    // Sizes and the pixel offset are not used: pixel data follows the colour table directly.
    return true;
}

InfoHeader ReadInfoHeader(ByteSource& in)
{
    InfoHeader info;
    const std::uint32_t size = ReadU32(in);
    if (size != kOs2HeaderSize && size < kMinWindowsHeaderSize) Invalid();
    // A file that ends inside its info header fails here, before any field is trusted. Only the
    // fields up to the masks are kept; the rest is passed over.
    std::array<std::uint8_t, kUsedHeaderSize - 4> used {};
    const std::size_t kept = std::min<std::size_t>(size - 4, used.size());
    ReadWhole(in, used.data(), kept);
    SkipWhole(in, size - 4 - kept);
    ByteReader fields(used.data(), kept);

    if (size == kOs2HeaderSize) {
        info.os2 = true;
        info.width = fields.ReadU16();
        info.rows = fields.ReadU16();
        info.planes = fields.ReadU16();
        info.bitsPerPixel = fields.ReadU16();
        return info;
    }

    const std::int32_t width = fields.ReadI32();
    const std::int32_t height = fields.ReadI32();
    info.planes = fields.ReadU16();
    info.bitsPerPixel = fields.ReadU16();
    // Headers shorter than 40 bytes (OS/2 2.x writes 16 upwards) leave out trailing fields: zero.
    auto optional = [&fields] { return fields.CanRead(4) ? fields.ReadU32() : 0; };
    info.compression = optional();
    info.imageSize = optional();
    optional();  // horizontal resolution
    optional();  // vertical resolution
    info.colorsUsed = optional();
    optional();  // important colours
    if (size >= kMasksInHeaderSize) {
        info.masksInHeader = true;
        for (std::uint32_t& mask : info.masks) mask = fields.ReadU32();
    }

    info.width = width;
    info.bottomUp = height >= 0;  // a negative height stores the rows top first
    info.rows = height >= 0 ? std::int64_t {height} : -std::int64_t {height};
    return info;
}

void Validate(const InfoHeader& info)
{
    if (info.planes != 1) Invalid();
    const std::uint16_t bits = info.bitsPerPixel;
    switch (info.compression) {
    case kRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            Invalid();
        break;
    case kRle8:
        if (bits != 8 || !info.bottomUp) Invalid();
        break;
    case kRle4:
        if (bits != 4 || !info.bottomUp) Invalid();
        break;
    case kBitFields:
        if (bits != 16 && bits != 32) Invalid();
        break;
    default: Invalid();
    }
    if (info.width <= 0 || info.rows <= 0
        || info.rows > INT32_MAX)  // -2^31 has no positive row count
        Invalid();
    // Both are below 2^31, so the product fits; the cap keeps every later size small.
    if (MultiplyOrInvalid(info.width, info.rows) > kMaxPixels) Invalid();
}

std::array<Channel, 3> ReadChannels(ByteSource& in, InfoHeader& info)
{
    if (info.compression == kBitFields) {
        if (!info.masksInHeader) {
            for (std::uint32_t& mask : info.masks) mask = ReadU32(in);
        }
        return {Channel(info.masks[0]), Channel(info.masks[1]), Channel(info.masks[2])};
    }
    if (info.bitsPerPixel == 16) return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    return {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
}

Palette ReadColorTable(ByteSource& in, const InfoHeader& info)
{
    const bool indexed = info.bitsPerPixel <= kMaxIndexedBits;
    const std::uint64_t defaultCount = indexed ? std::uint64_t {1} << info.bitsPerPixel : 0;
    const std::uint64_t count = info.colorsUsed != 0 ? info.colorsUsed : defaultCount;
    const std::size_t entrySize = info.os2 ? 3 : 4;

    // Only the entries an index can reach are kept; the rest of the table is skipped, since the
    // pixels follow the whole table as stored. A table that the file cuts short fails either way.
    const std::size_t kept = static_cast<std::size_t>(std::min(count, defaultCount));
    std::array<std::uint8_t, kMaxKeptColors * 4> entries {};
    ReadWhole(in, entries.data(), kept * entrySize);
    SkipWhole(in, MultiplyOrInvalid(count - kept, entrySize));

    Palette palette;
    palette.colors.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const std::uint8_t* entry = entries.data() + i * entrySize;
        palette.colors.push_back(Rgb(entry[2], entry[1], entry[0]));
    }
    return palette;
}

std::uint32_t Le16(const std::uint8_t* p)
{
    return p[0] | std::uint32_t {p[1]} << 8;
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return p[0] | std::uint32_t {p[1]} << 8 | std::uint32_t {p[2]} << 16
           | std::uint32_t {p[3]} << 24;
}

// count pixels of one row, from their bytes (the first pixel starts at a byte) into out.
void DecodePixels(const std::uint8_t* in, std::int64_t count, std::uint16_t bits,
                  const Palette& palette, const std::array<Channel, 3>& channels, Color* out)
{
    auto masked = [&channels](std::uint32_t pixel) {
        return Rgb(channels[0].Expand(pixel), channels[1].Expand(pixel), channels[2].Expand(pixel));
    };
    switch (bits) {
    case 1:
        for (std::int64_t x = 0; x < count; ++x) out[x] = palette[in[x / 8] >> (7 - x % 8) & 1];
        break;
    case 4:
        for (std::int64_t x = 0; x < count; ++x)
            out[x] = palette[in[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0xF];
        break;
    case 8:
        for (std::int64_t x = 0; x < count; ++x) out[x] = palette[in[x]];
        break;
    case 16:
        for (std::int64_t x = 0; x < count; ++x) out[x] = masked(Le16(in + 2 * x));
        break;
    case 24:
        for (std::int64_t x = 0; x < count; ++x)
            out[x] = Rgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
        break;
    case 32:
        for (std::int64_t x = 0; x < count; ++x) out[x] = masked(Le32(in + 4 * x));
        break;
    }
}

// Rows stored one after the other, each padded to a multiple of four bytes, decoded from the
// reader's blocks as they come: no buffer of a whole row, so a row the file only claims costs
// nothing. Only whole pixels present in the data are decoded.
void DecodeUncompressed(PixelInput& in, std::uint64_t rowBytes, const InfoHeader& info,
                        const Palette& palette, const std::array<Channel, 3>& channels,
                        Bitmap& picture)
{
    const std::uint64_t bits = info.bitsPerPixel;
    // Whole bytes of whole pixels: 3 and 4 bytes a pixel both divide 12.
    constexpr std::size_t kChunk = kBlockSize / 12 * 12;
    for (std::int64_t stored = 0; stored < info.rows; ++stored) {
        const std::int64_t y = info.bottomUp ? info.rows - 1 - stored : stored;
        Color* const out = picture.pixels.data() + y * info.width;
        std::uint64_t rowLeft = rowBytes;
        std::int64_t x = 0;
        while (x < info.width) {
            const std::size_t present =
                in.Contiguous(static_cast<std::size_t>(std::min<std::uint64_t>(rowLeft, kChunk)));
            const std::int64_t count =
                std::min(info.width - x, static_cast<std::int64_t>(present * 8 / bits));
            if (count == 0) return;  // the data ends inside this pixel
            DecodePixels(in.Data(), count, info.bitsPerPixel, palette, channels, out + x);
            const std::size_t used = static_cast<std::size_t>((count * bits + 7) / 8);
            in.Consume(used);
            rowLeft -= used;
            x += count;
        }
        if (!in.Skip(static_cast<std::size_t>(rowLeft))) return;  // the row's padding
    }
}

// RLE8 and RLE4, always bottom-up. Runs and deltas that leave the picture are clipped by
// arithmetic: a run's pixels past the right edge, or a whole row past it, cost nothing. Every
// step consumes input, so damaged data always ends.
void DecodeRunLength(PixelInput& in, const InfoHeader& info, const Palette& palette,
                     Bitmap& picture)
{
    const bool fourBits = info.compression == kRle4;
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted from the bottom row
    // The pixels [x, x + count) that lie in the picture, as pixel(i) for the i-th of the run.
    auto put = [&](std::int64_t count, auto pixel) {
        const std::int64_t shown = std::clamp<std::int64_t>(info.width - x, 0, count);
        if (shown > 0) {
            Color* const row = picture.pixels.data() + (info.rows - 1 - y) * info.width + x;
            for (std::int64_t i = 0; i < shown; ++i) row[i] = palette[pixel(i)];
        }
        x += count;
    };

    std::uint8_t count = 0;
    std::uint8_t value = 0;
    while (y < info.rows) {
        if (x >= info.width) in.SkipRuns(x);
        if (!in.Byte(count) || !in.Byte(value)) return;
        if (count > 0) {  // a run of one index, or of two alternating nibbles
            const std::uint32_t high = value >> 4, low = value & 0xF;
            if (fourBits)
                put(count, [&](std::int64_t i) { return i % 2 == 0 ? high : low; });
            else
                put(count, [&](std::int64_t) { return std::uint32_t {value}; });
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            ++y;
            break;
        case 1:  // end of bitmap
            return;
        case 2: {  // delta
            std::uint8_t dx = 0, dy = 0;
            if (!in.Byte(dx) || !in.Byte(dy)) return;
            x += dx;
            y += dy;
            break;
        }
        default: {  // absolute run, padded to a 16-bit boundary
            const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
            const std::size_t present = in.Contiguous(bytes + bytes % 2);
            const std::uint8_t* run = in.Data();
            // Only the pixels whose bytes are present; the data ends within the run otherwise.
            const std::size_t whole = std::min(present, bytes);
            const auto stored = static_cast<std::int64_t>(
                std::min<std::size_t>(value, fourBits ? 2 * whole : whole));
            if (fourBits)
                put(stored, [run](std::int64_t i) {
                    return std::uint32_t {run[i / 2]} >> (i % 2 == 0 ? 4 : 0) & 0xF;
                });
            else
                put(stored, [run](std::int64_t i) { return std::uint32_t {run[i]}; });
            x += value - stored;
            in.Consume(present);
            break;
        }
        }
    }
}

}  // namespace

Bitmap ReadBmp(ByteSource& in, const PictureLimits* limits)
{
    if (!ReadFileHeader(in)) return Bitmap {};
    InfoHeader info = ReadInfoHeader(in);
    Validate(info);
    // What the window can hold is the window's to say, before a pixel is allocated.
    if (limits)
        limits->CheckCanMake(static_cast<std::int32_t>(info.width),
                             static_cast<std::int32_t>(info.rows));
    const std::array<Channel, 3> channels = ReadChannels(in, info);
    const Palette palette = ReadColorTable(in, info);

    const std::uint64_t rowBytes = (MultiplyOrInvalid(info.width, info.bitsPerPixel) + 31) / 32 * 4;
    const std::uint64_t wholeRows = MultiplyOrInvalid(rowBytes, info.rows);
    const std::uint64_t stated = info.imageSize != 0 ? info.imageSize : wholeRows;
    const bool runLength = info.compression == kRle8 || info.compression == kRle4;
    // Uncompressed data past the last row is never decoded, so it is not read either.
    PixelInput pixels(in, runLength ? stated : std::min(stated, wholeRows));

    Bitmap picture;
    picture.width = static_cast<std::int32_t>(info.width);
    picture.height = static_cast<std::int32_t>(info.rows);
    picture.bitsPerPixel = info.bitsPerPixel;
    // Pixels the file does not reach (it ends early, or RLE skips them) stay 0, shown black:
    // their storage is never touched, so a header's size costs nothing that the file's bytes do
    // not pay for.
    picture.pixels = PixelBuffer::Zeroed(static_cast<std::size_t>(info.width * info.rows));
    if (runLength)
        DecodeRunLength(pixels, info, palette, picture);
    else
        DecodeUncompressed(pixels, rowBytes, info, palette, channels, picture);
    return picture;
}

Bitmap ReadBmp(const std::uint8_t* data, std::size_t size, const PictureLimits* limits)
{
    MemorySource in(data, size);
    return ReadBmp(in, limits);
}

Bitmap LoadBmpFile(const std::string& fileName, const PictureLimits* limits)
{
    InputFile in(fileName);
    return ReadBmp(in, limits);
}
