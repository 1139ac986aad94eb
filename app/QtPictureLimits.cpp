/*
 * Refuses a picture size in two steps: first one whose rows QImage cannot hold, then one whose
 * pixels exceed the memory estimate, which is read anew at each check.
 */
#include "QtPictureLimits.h"

#include <sys/resource.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>

#include "Failure.h"

namespace {

constexpr std::uint64_t kBytesPerPixel = 4;
constexpr std::uint64_t kDepth = 32;

// The memory a new allocation can still have: MemAvailable, lowered by the process's own limits.
std::uint64_t MemoryLeft()
{
    // Stays at the maximum when the file or the key cannot be read, so that only the process
    // limits count.
    std::uint64_t left = UINT64_MAX;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemAvailable:") {
            left = kib * 1024;
            break;
        }
    }
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit {};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            left = std::min<std::uint64_t>(left, limit.rlim_cur);
    }
    return left;
}

}  // namespace

void QtPictureLimits::CheckCanMake(std::int32_t width, std::int32_t height) const
{
    // The widest row passes at 67,108,863 pixels, 2,147,483,616 bits; one pixel more exceeds
    // INT_MAX. The 64-bit product cannot overflow.
    if (width <= 0 || height <= 0 || std::uint64_t(width) * kDepth > INT_MAX)
        throw EInvalidGraphic("Bitmap image is not valid");
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * kBytesPerPixel;
    if (bytes > MemoryLeft()) throw EOutOfMemory("Out of memory");
}

const QtPictureLimits& QtPictureLimits::Instance()
{
    static const QtPictureLimits limits;
    return limits;
}
