#pragma once

#include "Bitmap.h"

// The built-in 27 x 27 turtle facing up, black on white: the sprite's picture until a file loads.
const Bitmap& BuiltInTurtle();
