#pragma once

#include "PictureLimits.h"

// What the Windows program can hold as a sprite picture: one that a 32-bit DIB can describe (GDI
// computes a line's bits and bytes in a signed 32-bit int) and whose 4 bytes a pixel fit in the
// address space and the commit the system has left (GlobalMemoryStatusEx).
class Win32PictureLimits : public PictureLimits {
public:
    // Throws EInvalidGraphic "Bitmap image is not valid" for a size a DIB cannot describe, and
    // EWin32Error with ERROR_NOT_ENOUGH_MEMORY and the system's text for one that does not fit.
    void CheckCanMake(std::int32_t width, std::int32_t height) const override;

    static const Win32PictureLimits& Instance();
};
