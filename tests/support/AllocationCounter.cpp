#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Every form of operator new and delete is replaced, so that whatever form a caller uses (the
// standard library's nothrow and aligned ones among them), memory always goes back to the
// allocator it came from, and every allocation counts once. Kept apart from the code that
// allocates, so that the compiler cannot see both ends of a new/delete pair through malloc and
// free.
namespace {

std::size_t allocations = 0;
std::size_t allocatedBytes = 0;
std::size_t callocBytes = 0;
bool callocCounted = false;

// Retries through the new-handler as the standard's own operator new does; null when there is
// none left to try.
void* Allocate(std::size_t size, std::size_t alignment)
{
    ++allocations;
    allocatedBytes += size;
    if (size == 0) size = 1;
    for (;;) {
        void* p = nullptr;
        if (alignment <= alignof(std::max_align_t)) {
            p = std::malloc(size);
        } else {
            // aligned_alloc wants a size that is a multiple of the alignment.
            const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
            if (rounded >= size) p = std::aligned_alloc(alignment, rounded);
        }
        if (p) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) return nullptr;
        handler();  // frees memory or throws
    }
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

std::size_t Alignment(std::align_val_t alignment)
{
    return static_cast<std::size_t>(alignment);
}

}  // namespace

std::size_t AllocationCount()
{
    return allocations;
}

std::size_t AllocatedBytes()
{
    return allocatedBytes;
}

std::size_t CallocBytes()
{
    return callocBytes;
}

bool CallocCounted()
{
    return callocCounted;
}

// Linked with --wrap=calloc, the program's own calls of calloc come here first. Weak, so that a
// program linked without it still links.
// NOLINTBEGIN(bugprone-reserved-identifier): the names the linker's --wrap gives
extern "C" void* __real_calloc(std::size_t count, std::size_t size) __attribute__((weak));
extern "C" void* __wrap_calloc(std::size_t count, std::size_t size)
{
    callocCounted = true;
    std::size_t bytes = 0;
    if (!__builtin_mul_overflow(count, size, &bytes)) callocBytes += bytes;
    return __real_calloc(count, size);
}
// NOLINTEND(bugprone-reserved-identifier)

// The throwing forms.
void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, Alignment(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, Alignment(alignment));
}

// The nothrow forms: null instead of std::bad_alloc (also when a new-handler throws it).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, Alignment(alignment));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& tag) noexcept
{
    return operator new(size, alignment, tag);
}

// Every delete: malloc and aligned_alloc both give back through free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
