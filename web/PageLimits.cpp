#include "PageLimits.h"

#include <malloc.h>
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
    // What the heap can still give: the room that the blocks given back left free in it (a
    // dropped picture's among them: the break never goes down), and what the memory can still
    // grow to above the break. The free room may lie in pieces; an allocation that then finds no
    // block is "Out of memory" too.
    const std::uint64_t most = emscripten_get_heap_max();
    const std::uint64_t brk = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uint64_t free = static_cast<std::uint64_t>(mallinfo().fordblks);
    const std::uint64_t room = (brk < most ? most - brk : 0) + free;
    if (bytes > room) throw EOutOfMemory("Out of memory");
}
