#pragma once

#include <windows.h>

#include "GdiObjects.h"

// Paints an owner-drawn bitmap button: the push-button face, the 18 x 18 picture (the strip's
// left half, its right half while disabled) with the strip's bottom-left colour left out, 4
// pixels, then the caption in the button's font with its mnemonic underlined, the pair centred;
// and the focus frame. The item's DC is handed back as it came.
void DrawBitBtn(const DRAWITEMSTRUCT& item, HBITMAP strip, int dpi);  // picture scaled to dpi

// The strip of a bitmap button's pictures from the resources (BBCLOSE, BBHELP).
UniqueBitmap LoadButtonStrip(const wchar_t* name);
