#include "PageLimits.h"

#include <unistd.h>

#include <emscripten/heap.h>

#include "Failure.h"

namespace {

constexpr std::uint64_t kBytesPerPixel = 4;

}  // namespace

void PageLimits::CheckCanMake(std::int32_t width, std::int32_t height) const
{
    if (width <= 0 || height <= 0) throw EInvalidGraphic("Bitmap image is not valid");
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * kBytesPerPixel;
    // What the memory can still grow to: its most, less what lies below the program's break.
    const std::uint64_t most = emscripten_get_heap_max();
    const std::uint64_t used = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (used >= most || bytes > most - used) throw EOutOfMemory("Out of memory");
}
