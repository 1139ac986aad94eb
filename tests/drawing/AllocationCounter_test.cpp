// The allocation counter stands in for every form of operator new and delete: each form counts
// once, and each pair goes back to the allocator it came from (AddressSanitizer reports a
// new/free mismatch otherwise).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>

#include "AllocationCounter.h"

namespace {

// Keeps the compiler from dropping an allocation whose result is never used.
void* volatile sink = nullptr;

struct alignas(64) Wide {
    unsigned char bytes[64];
};

struct Form {
    const char* name;
    std::function<void()> allocateAndFree;  // exactly one allocation
    std::size_t alignment = 1;              // of the pointer it got
};

void* Keep(void* p)
{
    sink = p;
    return p;
}

const Form kForms[] = {
    {"plain", [] { ::operator delete(Keep(::operator new(24))); }},
    {"array", [] { ::operator delete[](Keep(::operator new[](24))); }},
#ifdef __cpp_sized_deallocation  // GCC's default; clang before 19 declares no sized delete
    {"plain sized delete", [] { ::operator delete(Keep(::operator new(24)), 24); }},
    {"array sized delete", [] { ::operator delete[](Keep(::operator new[](24)), 24); }},
#endif
    {"zero bytes", [] { ::operator delete(Keep(::operator new(0))); }},
    {"nothrow", [] { ::operator delete(Keep(::operator new(24, std::nothrow)), std::nothrow); }},
    {"nothrow freed by plain delete",
     [] { ::operator delete(Keep(::operator new(24, std::nothrow))); }},
    {"nothrow array",
     [] { ::operator delete[](Keep(::operator new[](24, std::nothrow)), std::nothrow); }},
    {"aligned",
     [] {
         constexpr std::align_val_t a {256};
         ::operator delete(Keep(::operator new(24, a)), a);
     },
     256},
    {"aligned array",
     [] {
         constexpr std::align_val_t a {4096};
         ::operator delete[](Keep(::operator new[](5000, a)), a);
     },
     4096},
#ifdef __cpp_sized_deallocation
    {"aligned sized delete",
     [] {
         constexpr std::align_val_t a {256};
         ::operator delete(Keep(::operator new(24, a)), 24, a);
     },
     256},
    {"aligned array sized delete",
     [] {
         constexpr std::align_val_t a {4096};
         ::operator delete[](Keep(::operator new[](5000, a)), 5000, a);
     },
     4096},
#endif
    {"aligned nothrow",
     [] {
         constexpr std::align_val_t a {128};
         ::operator delete(Keep(::operator new(24, a, std::nothrow)), a, std::nothrow);
     },
     128},
    {"aligned nothrow array",
     [] {
         constexpr std::align_val_t a {128};
         ::operator delete[](Keep(::operator new[](24, a, std::nothrow)), a, std::nothrow);
     },
     128},
    {"new expression of an over-aligned type", [] { delete static_cast<Wide*>(Keep(new Wide)); },
     64},
    {"nothrow new expression", [] { delete static_cast<int*>(Keep(new (std::nothrow) int(7))); }},
};

TEST(AllocationCounter, EveryFormCountsOnceAndFreesWhereItCameFrom)
{
    for (const Form& form : kForms) {
        const std::size_t before = AllocationCount();
        form.allocateAndFree();
        EXPECT_EQ(AllocationCount() - before, 1u) << form.name;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sink) % form.alignment, 0u) << form.name;
    }
}

}  // namespace
