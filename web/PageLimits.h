#pragma once

#include <cstdint>

#include "PictureLimits.h"

// What the page can hold as a sprite picture: its 4 bytes a pixel must fit in what the heap can
// still give, its free room and what the WebAssembly memory can still grow to. Throws EOutOfMemory
// "Out of memory" otherwise. The sprite's canvas is only ever its part inside the client area, so
// the canvas sets no limit of its own.
class PageLimits : public PictureLimits {
public:
    void CheckCanMake(std::int32_t width, std::int32_t height) const override;
};
