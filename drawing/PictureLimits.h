#pragma once

#include <cstdint>

// The largest picture a window can hold, as its front end knows it (the platform's largest image,
// the memory there is). The picture reader asks before it allocates a picture's pixels, so that a
// header the window could not make is a failure, never a crash or a machine brought to a crawl.
class PictureLimits {
public:
    virtual ~PictureLimits() = default;
    // Returns when the window can hold a picture of width x height pixels (both above 0), kept at
    // 4 bytes a pixel; otherwise throws the platform's failure (engine/Failure.h).
    virtual void CheckCanMake(std::int32_t width, std::int32_t height) const = 0;
};
