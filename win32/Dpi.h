#pragma once

#include <windows.h>

// The screen resolution, per monitor where the system knows it (Windows 8.1 and later), found
// at run time so that the program still starts on Windows 7, which gives only the system's.
namespace Dpi {

inline constexpr int kDesign = 96;  // the resolution the layout is drawn for

// A length of the design, in pixels at the given resolution.
inline int Scaled(int designPixels, int dpi)
{
    return MulDiv(designPixels, dpi, kDesign);
}

int OfRect(const RECT& rect);  // of the monitor that holds most of rect
// AdjustWindowRectEx at the given resolution: the frame and caption sizes there.
void AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, int dpi);

}  // namespace Dpi
