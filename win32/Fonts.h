#pragma once

#include <windows.h>

// A font of the given face, height (negative: character height in pixels) and weight.
HFONT MakeFont(const wchar_t* face, int height, int weight, BYTE charset);
