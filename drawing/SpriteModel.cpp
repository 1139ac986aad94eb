/*
 * Keeps a sprite's picture, transparent colour, position and visibility, and calls the changed
 * callback when one of them is replaced. The load methods check the name's extension, decode, then
 * hand the finished bitmap to Take, so a failed load leaves the old sprite in place. VisibleIn and
 * PaintOnto clip the picture against the client area and a target area.
 */
#include "SpriteModel.h"

#include <algorithm>
#include <utility>

#include "BmpReader.h"
#include "Failure.h"
#include "TurtlePicture.h"

namespace {

// The text after the name's last dot, in lower case; empty when there is none.
std::string LowerExtension(const std::string& fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = fileName.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::optional<Color> TransparentColorOf(const Bitmap& picture)
{
    if (picture.Empty()) return std::nullopt;
    // A 1-bit picture takes white whatever its corner holds; other depths take the bottom-left
    // pixel.
    if (picture.bitsPerPixel == 1) return kWhite;
    return picture.At(0, picture.height - 1);
}

}  // namespace

// The transparent colour is read from picture_, so picture_ must be declared before transparent_
// in the class.
SpriteModel::SpriteModel(const PictureLimits* limits)
    : limits_(limits), picture_(BuiltInTurtle()), transparent_(TransparentColorOf(picture_))
{ }

void SpriteModel::SetLeft(std::int32_t left)
{
    // Setting the same value again returns early, so the callback runs only for a real move.
    if (left == left_) return;
    left_ = left;
    if (changed) changed();
}

void SpriteModel::SetTop(std::int32_t top)
{
    if (top == top_) return;
    top_ = top;
    if (changed) changed();
}

void SpriteModel::SetVisible(bool visible)
{
    if (visible == visible_) return;
    visible_ = visible;
    if (changed) changed();
}

void SpriteModel::LoadFromFile(const std::string& fileName)
{
    // The extension is checked before the file is opened, so a wrong one is reported even when no
    // such file exists.
    CheckKnownExtension(fileName);
    Take(LoadBmpFile(fileName, limits_));  // throws before anything here changes
}

void SpriteModel::LoadFromBytes(const std::string& fileName, const std::vector<std::uint8_t>& bytes)
{
    CheckKnownExtension(fileName);
    Take(ReadBmp(bytes.data(), bytes.size(), limits_));
}

void SpriteModel::LoadFromSource(const std::string& fileName, ByteSource& in)
{
    CheckKnownExtension(fileName);
    Take(ReadBmp(in, limits_));
}

void SpriteModel::CheckKnownExtension(const std::string& fileName)
{
    const std::string ext = LowerExtension(fileName);
    if (ext != "bmp") {
        const std::size_t dot = fileName.find_last_of('.');
        // The message keeps the name's own case: "x.PNG" shows ".PNG", and a name without an
        // extension shows a lone dot.
        const std::string shown = ext.empty() ? std::string() : fileName.substr(dot + 1);
        throw EInvalidGraphic("Unknown picture file extension (." + shown + ")");
    }
}

void SpriteModel::Take(Bitmap picture)
{
    // The colour must be read before the move empties the parameter. The callback comes last, so
    // it sees the new picture and colour together.
    transparent_ = TransparentColorOf(picture);
    picture_ = std::move(picture);
    if (changed) changed();
}

namespace {

// [start, start + length) within [0, limit), in 64 bits: a sprite may lie anywhere in 32 bits.
std::pair<std::int64_t, std::int64_t> Span(std::int64_t start, std::int64_t length,
                                           std::int64_t limit)
{
    // With a limit of 10, a start of -5 and length 27 give [0, 10), while a start of 20 gives [10,
    // 10), which is empty. The limit must not be negative, as std::clamp needs ordered bounds.
    return {std::clamp<std::int64_t>(start, 0, limit),
            std::clamp<std::int64_t>(start + length, 0, limit)};
}

}  // namespace

PixelRect SpriteModel::VisibleIn(std::int32_t clientWidth, std::int32_t clientHeight) const
{
    if (!visible_ || picture_.Empty()) return {};
    const auto [x0, x1] = Span(left_, picture_.width, clientWidth);
    const auto [y0, y1] = Span(top_, picture_.height, clientHeight);
    if (x0 >= x1 || y0 >= y1) return {};
    return {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
            static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
}

void SpriteModel::PaintOnto(const PixelArea& area) const
{
    // No transparent colour means an empty picture, so there is nothing to paint.
    if (!visible_ || !transparent_ || area.width <= 0 || area.height <= 0) return;
    // Client columns [x0, x1) and rows [y0, y1) where the picture and the area meet.
    const std::int64_t x0 = std::max<std::int64_t>(left_, area.left);
    // Widening to 64 bits before adding keeps a sprite near the 32-bit limit from overflowing its
    // right edge.
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t {left_} + picture_.width,
                                                   std::int64_t {area.left} + area.width);
    const std::int64_t y0 = std::max<std::int64_t>(top_, area.top);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t {top_} + picture_.height,
                                                   std::int64_t {area.top} + area.height);
    const Color transparent = Bitmap::Opaque(*transparent_);
    for (std::int64_t y = y0; y < y1; ++y) {
        // Subtracting the sprite's position turns client coordinates into picture ones: with left_
        // at -3 and x0 at 0, reading starts at column 3.
        const Color* from = picture_.pixels.data()
                            + static_cast<std::size_t>(y - top_) * picture_.width + (x0 - left_);
        // The stride is counted in 32-bit pixels, not bytes, since it is added to a pixel pointer.
        std::uint32_t* to = area.pixels + (y - area.top) * area.stride + (x0 - area.left);
        for (std::int64_t x = x0; x < x1; ++x, ++from, ++to) {
            const Color c = Bitmap::Opaque(*from);
            // Pixels of the transparent colour are skipped, so what the area already held shows
            // through.
            if (c != transparent) *to = c;
        }
    }
}
