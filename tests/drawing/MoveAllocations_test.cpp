// A move runs on every Enter; nothing on its path may reach the heap.
#include <gtest/gtest.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "Interpreter.h"
#include "PlainControls.h"
#include "Raster.h"
#include "SpriteModel.h"
#include "Turtle.h"

namespace {

TEST(MoveAllocations, RasterLinesAndMovesAllocateNothing)
{
    Raster raster(665, 361);
    raster.MoveTo(332, 180);
    const std::size_t before = AllocationCount();
    raster.LineTo(342, 180);
    raster.LineTo(INT32_MAX, INT32_MIN);  // clipped, from far outside
    raster.LineTo(-5, 400);
    raster.MoveTo(0, 0);
    raster.LineTo(664, 360);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(raster.Image().At(0, 0), kBlack);  // the lines were drawn
}

TEST(MoveAllocations, TurtleMovesAllocateNothing)
{
    Turtle turtle;
    turtle.Cap = 45;
    const std::size_t before = AllocationCount();
    turtle.MoveForward(10);
    turtle.MoveBack(INT32_MAX);
    turtle.MoveForward(INT32_MIN);
    const Point point = turtle.DrawingPoint(665, 361);
    const Point sprite = turtle.SpritePosAfterMove(665, 361);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(point.x - sprite.x, 7);
}

// The whole command, labels included, as long as the typed line fits in a string's own buffer
// (the command line hands the interpreter a copy of its text).
TEST(MoveAllocations, MoveCommandsAllocateNothing)
{
    Turtle turtle;
    Raster raster(665, 361);
    SpriteModel sprite;
    PlainCommandLine edit;
    PlainLabel labelCap, labelX, labelY, labelCrayon;
    InterpreterTargets targets {edit, labelCap, labelX, labelY, labelCrayon, raster, sprite};
    raster.MoveTo(332, 180);

    for (const char* line :
         {"AV 10", "re 2147483647", "AV -2147483648", "LC", "AV $7FFFFFFF", "BC", "AV 0"}) {
        edit.text = line;
        const std::size_t before = AllocationCount();
        InterpreteLigne(turtle, targets);
        EXPECT_EQ(AllocationCount() - before, 0u) << line;
        EXPECT_EQ(edit.text, "") << line;
    }
    EXPECT_EQ(labelX.caption.rfind("X : ", 0), 0u);
}

}  // namespace
