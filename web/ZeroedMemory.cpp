// The page's calloc. The C library's clears every block it gives, and so touches all of a picture's
// pixels when it is made. Memory above the highest break that the heap has ever had is fresh
// WebAssembly memory, which is zero already: only the part of a block below that break is cleared,
// so that a picture's pixels cost memory only as they are written. The heap's break never goes
// down (Emscripten's malloc cannot trim); the highest one seen is kept all the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

std::uintptr_t highestBreak = 0;

std::uintptr_t HighestBreak()
{
    const auto now = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (now > highestBreak) highestBreak = now;
    return highestBreak;
}

}  // namespace

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
    const std::uintptr_t fresh =
        HighestBreak();  // before the block: what lies above was never given
    void* block = std::malloc(bytes);
    if (!block) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    if (start < fresh) std::memset(block, 0, start + bytes < fresh ? bytes : fresh - start);
    HighestBreak();
    return block;
}
