#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Bitmap.h"
#include "Targets.h"

// The turtle sprite T1: a picture at a place in the main window's client area, painted without
// the pixels of its transparent colour (the bottom-left pixel's colour of each new picture).
class SpriteModel : public SpriteTarget {
public:
    SpriteModel();  // the built-in turtle, visible, at (336, 168)

    void SetLeft(std::int32_t left) override;
    void SetTop(std::int32_t top) override;
    void SetVisible(bool visible) override;
    // Picks the reader by the name's extension (case-blind); ".bmp" is the one kind known.
    void LoadFromFile(const std::string& fileName) override;

    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return picture_.width; }  // the picture's size (AutoSize)
    std::int32_t Height() const { return picture_.height; }
    bool Visible() const { return visible_; }
    const Bitmap& Picture() const { return picture_; }
    std::optional<Color> TransparentColor() const { return transparent_; }  // none when empty

    // Called after every change that shows: position, visibility, picture.
    std::function<void()> changed;

private:
    Bitmap picture_;
    std::optional<Color> transparent_;
    std::int32_t left_ = 336;
    std::int32_t top_ = 168;
    bool visible_ = true;
};
