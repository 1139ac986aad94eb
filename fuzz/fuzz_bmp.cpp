#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "BmpReader.h"
#include "Failure.h"

// Any input must read, or fail with one of the program's own failures. Anything else (a sanitizer
// report, a hang, another exception escaping) is a bug. Pictures up to the reader's cap are read
// as they come: fuzz.sh runs this with a malloc and RSS limit just above the largest picture the
// reader takes, so that a second copy of a picture, or a buffer beside it the size of a row or
// of the picture, is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        ReadBmp(data, size);
    } catch (const Exception& failure) {
        if (*failure.what() == '\0') std::abort();  // the error box would show nothing
    }
    return 0;
}
