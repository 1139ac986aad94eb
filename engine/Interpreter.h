#pragma once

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
