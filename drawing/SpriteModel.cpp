#include "SpriteModel.h"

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
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = fileName.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::optional<Color> TransparentColorOf(const Bitmap& picture)
{
    if (picture.Empty()) return std::nullopt;
    if (picture.bitsPerPixel == 1) return kWhite;
    return picture.At(0, picture.height - 1);
}

}  // namespace

SpriteModel::SpriteModel() : picture_(BuiltInTurtle()), transparent_(TransparentColorOf(picture_))
{ }

void SpriteModel::SetLeft(std::int32_t left)
{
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
    const std::string ext = LowerExtension(fileName);
    if (ext != "bmp") {
        const std::size_t dot = fileName.find_last_of('.');
        const std::string shown = ext.empty() ? std::string() : fileName.substr(dot + 1);
        throw EInvalidGraphic("Unknown picture file extension (." + shown + ")");
    }
    Bitmap picture = LoadBmpFile(fileName);  // throws before anything here changes
    transparent_ = TransparentColorOf(picture);
    picture_ = std::move(picture);
    if (changed) changed();
}
