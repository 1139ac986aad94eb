#pragma once

#include <string>

#include "Targets.h"

struct Turtle;

// The controls that one command line acts on.
struct InterpreterTargets {
    CommandLineTarget& edit;
    LabelTarget& labelCap;
    LabelTarget& labelX;
    LabelTarget& labelY;
    LabelTarget& labelCrayon;
    SurfaceTarget& surface;
    SpriteTarget& sprite;
};

// Reads the command line, carries out the one command in it, step by step. A failure (an
// Exception) leaves at the failing step with the earlier steps done.
void InterpreteLigne(Turtle& turtle, InterpreterTargets& targets);

// What the main form does when it is made: the turtle at the centre, the drawing's current point
// there, the sprite at its resting place. Heading, pen and picture stay as they are.
void StartTurtle(Turtle& turtle, SurfaceTarget& surface, SpriteTarget& sprite);

// What a screen reader is told of the drawing area, in Windows-1252:
// "Tortue en X 0, Y 0, cap 0, crayon baissé", or "Tortue cachée ..." while the sprite is hidden.
std::string TurtleDescription(const Turtle& turtle, bool spriteVisible);
