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
    const Bitmap& Image() const { return image_; }

    // Called by LineTo, SetPixel and Clear; the window only marks itself for one repaint.
    std::function<void()> repaintRequested;

private:
    Bitmap image_;
    Point current_;
};
