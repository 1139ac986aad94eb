#pragma once

#include <cstdint>
#include <string>

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The turtle: heading, position, pen, and the sprite picture chosen from the heading.
// Arithmetic on Cap, X, Y and the points derived from them wraps as 32-bit two's complement.
struct Turtle {
    std::int32_t Cap = 0;       // heading in degrees, 0 up, clockwise, always 0..359
    std::int32_t X = 0;         // pixels right of the drawing area's centre
    std::int32_t Y = 0;         // pixels above the drawing area's centre
    bool CrayonBaisse = true;   // pen down
    std::int32_t CapImage = 0;  // Cap rounded to ten degrees, 0..360
    std::string NumImage;       // CapImage as three digits, "000".."360"
    std::string NomImage;       // "Tortue" + NumImage + ".bmp"

    void Reset();  // Cap, X, Y to 0; everything else kept
    void MoveForward(std::int32_t n);
    void MoveBack(std::int32_t n);
    void TurnRight(std::int32_t n);  // a negative angle turns left
    void TurnLeft(std::int32_t n);   // a negative angle turns right
    void ChooseSpritePicture();      // sets CapImage, NumImage, NomImage from Cap
    void SetPen(bool down) { CrayonBaisse = down; }

    Point DrawingPoint(std::int32_t w, std::int32_t h) const;        // (w/2 + X, h/2 - Y)
    Point SpritePosAfterMove(std::int32_t w, std::int32_t h) const;  // DrawingPoint - (7, 7)
    static Point SpritePosAtRest(std::int32_t w, std::int32_t h);    // (w/2, h/2)
};

// The one turtle of the running program.
extern Turtle Tortue;
