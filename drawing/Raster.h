#pragma once

#include <cstdint>
#include <functional>

#include "Bitmap.h"
#include "Targets.h"
#include "Turtle.h"  // Point

// The drawing area's pixels with a current point and a fixed black one-pixel pen.
class Raster : public SurfaceTarget {
public:
    Raster(std::int32_t width, std::int32_t height);  // all white, current point (0, 0)

    std::int32_t Width() const override { return image_.width; }
    std::int32_t Height() const override { return image_.height; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, Color color) override;
    void Clear() override;

    Point CurrentPoint() const { return current_; }
    // The whole picture, every pixel written out.
    const Bitmap& Image() const;
    // Nothing drawn yet: every pixel is white, and none has been written out. Its storage is set
    // aside when the raster is made but left untouched until the first drawing (or Image()), so
    // the memory of a drawing area that has never been drawn on stays with the system; writing
    // it out allocates nothing.
    bool Blank() const { return image_.pixels.empty() && image_.width > 0 && image_.height > 0; }

    // The smallest rectangle that holds every pixel written since the last call, which is then
    // forgotten; empty when none was. At first the whole raster, as it has never been shown. A
    // window that keeps its own copy of the pixels needs to copy only this part.
    PixelRect TakeChanges();

    // Called by LineTo, SetPixel and Clear; the window only marks itself for one repaint.
    std::function<void()> repaintRequested;

private:
    void WriteOut() const;  // a blank raster's white pixels, into the storage set aside
    void Changed(std::int32_t x, std::int32_t y);  // the pixel (x, y), inside, was written
    void ChangedAll();

    mutable Bitmap image_;
    Point current_;
    // What TakeChanges gives, as inclusive bounds; none while right < left.
    std::int32_t changedLeft_ = 0, changedTop_ = 0, changedRight_ = -1, changedBottom_ = -1;
};
