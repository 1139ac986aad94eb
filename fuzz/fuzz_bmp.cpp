#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BmpReader.h"
#include "Failure.h"

namespace {

// Pictures up to the reader's own cap are valid but take tens of milliseconds each to allocate
// under ASan, which would slow the search a hundredfold; the decoding is the same at any size.
constexpr std::int64_t kMaxFuzzedPixels = 1 << 20;

std::int64_t StatedPixels(const std::uint8_t* data, std::size_t size)
{
    if (size < 26) return 0;
    auto u16 = [data](std::size_t at) {
        return std::int64_t {data[at]} | std::int64_t {data[at + 1]} << 8;
    };
    auto i32 = [&](std::size_t at) {
        return std::int64_t {static_cast<std::int32_t>(u16(at) | u16(at + 2) << 16)};
    };
    if (i32(14) == 12) return u16(18) * u16(20);
    return std::llabs(i32(18)) * std::llabs(i32(22));
}

}  // namespace

// Any input must read, or fail with one of the program's own failures. Anything else (a sanitizer
// report, a hang, another exception escaping) is a bug.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (StatedPixels(data, size) > kMaxFuzzedPixels) return -1;  // not added to the corpus
    try {
        ReadBmp(data, size);
    } catch (const Exception& failure) {
        if (*failure.what() == '\0') std::abort();  // the error box would show nothing
    }
    return 0;
}
