#include "Placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// The start of a span of the given length moved into [areaStart, areaStart + areaLength).
std::int32_t FitSpan(std::int32_t start, std::int32_t length, std::int32_t areaStart,
                     std::int32_t areaLength)
{
    const std::int64_t last = std::int64_t {areaStart} + areaLength - length;  // as far as it goes
    const std::int64_t fitted =
        std::max<std::int64_t>(std::min<std::int64_t>(start, last), areaStart);
    return static_cast<std::int32_t>(fitted);
}

}  // namespace

LayoutRect FitIntoWorkArea(const LayoutRect& window, const LayoutRect& workArea)
{
    return {FitSpan(window.left, window.width, workArea.left, workArea.width),
            FitSpan(window.top, window.height, workArea.top, workArea.height), window.width,
            window.height};
}
