#pragma once

#include <cstdint>

#include "Interpreter.h"
#include "PlainControls.h"
#include "Raster.h"
#include "SpriteModel.h"
#include "Turtle.h"

// The interpreter with everything it drives, on the real raster and sprite; only the window is
// missing.
struct PlainProgram {
    static constexpr std::int32_t kWidth = 665;  // the drawing area's size
    static constexpr std::int32_t kHeight = 361;

    Turtle turtle;
    Raster raster {kWidth, kHeight};
    SpriteModel sprite;
    PlainCommandLine edit;
    PlainLabel labelCap, labelX, labelY, labelCrayon;
    InterpreterTargets targets {edit, labelCap, labelX, labelY, labelCrayon, raster, sprite};
};
