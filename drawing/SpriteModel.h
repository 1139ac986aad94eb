#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ByteSource.h"
#include "Targets.h"

class PictureLimits;

// A top-down buffer of 0xAARRGGBB pixels showing the client-area rectangle at (left, top).
struct PixelArea {
    std::uint32_t* pixels = nullptr;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::ptrdiff_t stride = 0;  // pixels from one row to the next
};

// The turtle sprite T1: a picture at a place in the main window's client area, painted without
// the pixels of its transparent colour (the bottom-left pixel's colour of each new picture).
class SpriteModel : public SpriteTarget {
public:
    // The built-in turtle, visible, at (336, 168). Pictures loaded later must be ones the window
    // can hold (limits, which outlives the sprite); without limits only the reader's own apply.
    explicit SpriteModel(const PictureLimits* limits = nullptr);

    void SetLeft(std::int32_t left) override;
    void SetTop(std::int32_t top) override;
    void SetVisible(bool visible) override;
    // Picks the reader by the name's extension (case-blind); ".bmp" is the one kind known.
    void LoadFromFile(const std::string& fileName) override;
    // The same from the bytes of a file already read (the page gets them from its server): the
    // same checks, failures and picture as reading a file that holds them.
    void LoadFromBytes(const std::string& fileName, const std::vector<std::uint8_t>& bytes);
    // The same from the file's bytes as a source gives them in order (the page's server), read
    // only as far as the picture needs.
    void LoadFromSource(const std::string& fileName, ByteSource& in);

    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return picture_.width; }  // the picture's size (AutoSize)
    std::int32_t Height() const { return picture_.height; }
    bool Visible() const { return visible_; }
    const Bitmap& Picture() const { return picture_; }
    std::optional<Color> TransparentColor() const { return transparent_; }  // none when empty

    // The part of the sprite's rectangle inside a client area of clientWidth x clientHeight at
    // (0, 0); empty when it is hidden, has no picture or lies outside.
    PixelRect VisibleIn(std::int32_t clientWidth, std::int32_t clientHeight) const;
    // Paints the sprite over the area, as the window shows it: its pixels opaque, those of the
    // transparent colour left out. Only the part of the picture inside the area is visited, so a
    // picture of any size paints at the cost of the area.
    void PaintOnto(const PixelArea& area) const;

    // Called after every change that shows: position, visibility, picture.
    std::function<void()> changed;

private:
    static void CheckKnownExtension(const std::string& fileName);
    void Take(Bitmap picture);  // the new picture, once it has been read whole

    const PictureLimits* limits_ = nullptr;
    Bitmap picture_;
    std::optional<Color> transparent_;
    std::int32_t left_ = 336;
    std::int32_t top_ = 168;
    bool visible_ = true;
};
