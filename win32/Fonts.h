#pragma once

#include <windows.h>

#include "GdiObjects.h"

// A font of the given face, height (negative: character height in pixels) and weight. The pitch
// and family pick the stand-in where the face is missing: "Fixedsys" must stay fixed-pitch.
UniqueFont MakeFont(const wchar_t* face, int height, int weight, BYTE charset,
                    BYTE pitchAndFamily = DEFAULT_PITCH | FF_SWISS);

inline constexpr BYTE kFixedPitch = FIXED_PITCH | FF_MODERN;
