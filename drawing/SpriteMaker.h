#pragma once

#include <cstdint>

#include "Bitmap.h"

// The built-in turtle turned clockwise by `degrees` about its centre pixel (13, 13): black on
// white, 27 x 27, 24 bits, bottom-left pixel white. Exact for multiples of 90 degrees; the same
// output on every run, so that the committed sprite files can be checked against it.
Bitmap MakeSpritePicture(std::int32_t degrees);
