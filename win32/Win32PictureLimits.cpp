/*
 * Judges a picture size without allocating it, first by what a DIB can describe, then by the
 * memory the system reports as available. Passing is no guarantee, since that memory may be taken
 * before the picture is made.
 */
#include "Win32PictureLimits.h"

#include <windows.h>

#include <climits>
#include <cstdint>
#include <string>

#include "Failure.h"
#include "FailureText.h"
#include "Windows1252.h"

namespace {

constexpr std::uint64_t kBytesPerPixel = 4;
constexpr std::uint64_t kDepth = 32;

// The system's text for an error code, in Windows-1252; empty when it has none.
std::string SystemText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text) return {};
    // The text is copied out before LocalFree releases the buffer that FormatMessageW allocated.
    const std::wstring wide(text, length);
    LocalFree(text);
    return Windows1252FromWide(wide);
}

}  // namespace

void Win32PictureLimits::CheckCanMake(std::int32_t width, std::int32_t height) const
{
    // At 32 bits a pixel the widest line is 67,108,863 pixels; one more gives 2^31 bits, past
    // INT_MAX.
    if (width <= 0 || height <= 0 || std::uint64_t(width) * kDepth > INT_MAX)
        throw EInvalidGraphic("Bitmap image is not valid");
    // The product needs 64 bits: 40,000 x 40,000 pixels take 6,400,000,000 bytes.
    const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * kBytesPerPixel;
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return;  // nothing known: the allocation itself decides
    if (bytes > status.ullAvailVirtual || bytes > status.ullAvailPageFile)
        throw EWin32Error(
            Win32ErrorMessage(ERROR_NOT_ENOUGH_MEMORY, SystemText(ERROR_NOT_ENOUGH_MEMORY)));
}

const Win32PictureLimits& Win32PictureLimits::Instance()
{
    static const Win32PictureLimits limits;
    return limits;
}
