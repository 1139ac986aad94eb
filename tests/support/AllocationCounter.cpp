#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Kept apart from the code that allocates, so that the compiler cannot see both ends of a
// new/delete pair through malloc and free.
namespace {
std::size_t allocations = 0;
}

std::size_t AllocationCount()
{
    return allocations;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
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
