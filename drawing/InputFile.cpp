#include "InputFile.h"

#include <algorithm>

#include "Failure.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Windows1252Table.h"
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// One system read asks for at most this much, below every platform's own limit on a count.
constexpr std::size_t kMaxSystemRead = std::size_t {1} << 30;

}  // namespace

void InputFile::CannotOpen() const
{
    throw EFOpenError("Cannot open file " + name_);
}

std::size_t InputFile::Read(std::uint8_t* out, std::size_t count)
{
    const std::size_t got = ReadAt(position_, out, count);
    position_ += got;
    return got;
}

std::uint64_t InputFile::Skip(std::uint64_t count)
{
    const std::uint64_t skipped = std::min(count, size_ - std::min(size_, position_));
    position_ += skipped;
    return skipped;
}

#ifdef _WIN32

InputFile::InputFile(const std::string& fileName) : name_(fileName)
{
    // A NUL would end the name early and open another file.
    if (fileName.find('\0') != std::string::npos) CannotOpen();
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const std::u16string utf16 = Utf16FromWindows1252(fileName);
    const std::wstring wide(utf16.begin(), utf16.end());
    // A directory cannot be opened this way; a device or a pipe can, and is refused below.
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) CannotOpen();
    LARGE_INTEGER size {};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size)) {
        ::CloseHandle(handle);
        CannotOpen();
    }
    handle_ = handle;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

InputFile::~InputFile()
{
    ::CloseHandle(static_cast<HANDLE>(handle_));
}

std::size_t InputFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED at {};
        at.Offset = static_cast<DWORD>(offset + done);
        at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
        DWORD got = 0;
        const DWORD wanted = static_cast<DWORD>(std::min(count - done, kMaxSystemRead));
        if (!::ReadFile(static_cast<HANDLE>(handle_), out + done, wanted, &got, &at)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            CannotOpen();
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

#else

InputFile::InputFile(const std::string& fileName) : name_(fileName)
{
    // A NUL would end the name early and open another file.
    if (fileName.find('\0') != std::string::npos) CannotOpen();
    // Non-blocking, so that a FIFO under the name cannot stall the open; only regular files are
    // read, so that a device cannot feed the reader forever.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) CannotOpen();
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        CannotOpen();
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(status.st_size);
}

InputFile::~InputFile()
{
    ::close(fd_);
}

std::size_t InputFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, out + done, std::min(count - done, kMaxSystemRead),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) CannotOpen();
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

#endif
