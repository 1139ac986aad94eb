#pragma once

#include <cstdint>
#include <string>

#include "Color.h"

// What the interpreter drives. The window implements these on its real controls; the tests on
// recording fakes. All texts are Windows-1252, one byte per character.

class CommandLineTarget {  // the command line Edit1
public:
    virtual ~CommandLineTarget() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetSelStart(int start) = 0;    // in characters
    virtual void SetSelLength(int length) = 0;  // in characters
};

class LabelTarget {  // LabelCap, LabelX, LabelY, LabelCrayon
public:
    virtual ~LabelTarget() = default;
    virtual void SetCaption(const std::string& caption) = 0;
};

class SurfaceTarget {  // the drawing area P
public:
    virtual ~SurfaceTarget() = default;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;  // no drawing, no repaint
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;  // start pixel lit, end pixel not
    virtual void SetPixel(std::int32_t x, std::int32_t y, Color color) = 0;  // outside: ignored
    virtual void
    Clear() = 0;  // every pixel white, as W x H SetPixel calls would; current point kept
};

class SpriteTarget {  // the turtle sprite T1
public:
    virtual ~SpriteTarget() = default;
    virtual void SetLeft(std::int32_t left) = 0;  // window client coordinates
    virtual void SetTop(std::int32_t top) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Reads the picture from the named file in the working directory; may throw, and then the
    // sprite keeps the picture it had.
    virtual void LoadFromFile(const std::string& fileName) = 0;
};
