#pragma once

#include "PictureLimits.h"

// What the Qt program can hold as a sprite picture: an image Qt can make (a line of a 32-bit
// QImage holds at most INT_MAX bits) whose 4 bytes a pixel fit in the memory there is (the
// system's available memory and the process's own address-space and data limits).
class QtPictureLimits : public PictureLimits {
public:
    // Throws EInvalidGraphic "Bitmap image is not valid" for a size Qt cannot make, EOutOfMemory
    // "Out of memory" for one that does not fit in memory.
    void CheckCanMake(std::int32_t width, std::int32_t height) const override;

    static const QtPictureLimits& Instance();
};
