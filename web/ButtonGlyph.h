#pragma once

#include <emscripten/val.h>

// The pictures of the bitmap buttons, "&Fermer" (BBCLOSE) and "&Aide" (BBHELP): each a strip of
// two 18 x 18 pictures, the enabled button's on the left; the strip's bottom-left colour is
// transparent and lets the button face show through.
enum class Glyph { kClose, kHelp };

// Paints the enabled button's picture on an 18 x 18 canvas.
void PaintGlyph(const emscripten::val& canvas, Glyph glyph);
