/*
 * Builds a BMP file in memory by appending to one vector, so the order of the calls is the file's
 * layout. The 54 header bytes come first, with sizes worked out beforehand, then the pixel rows
 * from the bottom up.
 */
#include "BmpWriter.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // The low half goes first, which makes the field little-endian: 54 becomes the bytes 54, 0, 0,
    // 0.
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> WriteBmp24(const Bitmap& picture)
{
    // A negative width or height counts as 0, which leaves a file of headers alone.
    const std::uint32_t width = picture.width > 0 ? static_cast<std::uint32_t>(picture.width) : 0;
    const std::uint32_t height =
        picture.height > 0 ? static_cast<std::uint32_t>(picture.height) : 0;
    // Rounds the row up to a multiple of 4 bytes: a width of 27 gives 81 bytes of colour, stored
    // as 84.
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = rowBytes * height;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    std::vector<std::uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);  // file size
    Put32(out, 0);                   // reserved
    Put32(out, offset);              // pixel data offset

    Put32(out, kInfoHeaderSize);
    Put32(out, width);
    Put32(out, height);  // positive: bottom row first
    Put16(out, 1);       // planes
    Put16(out, 24);      // bits per pixel
    Put32(out, 0);       // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 dots per inch, in pixels per metre
    Put32(out, 2835);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // colours important

    // The test comes before the decrement, so the unsigned row ends at 0 without wrapping into the
    // loop, and a height of 0 never enters it.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Color c =
                picture.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(row));
            out.push_back(static_cast<std::uint8_t>(c));        // blue
            out.push_back(static_cast<std::uint8_t>(c >> 8));   // green
            out.push_back(static_cast<std::uint8_t>(c >> 16));  // red
        }
        for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}
