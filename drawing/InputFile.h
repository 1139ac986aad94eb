#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteSource.h"

// A regular file opened for reading by name (a relative name from the working directory), read
// in order. The one part of drawing/ that differs between POSIX and Windows.
class InputFile : public ByteSource {
public:
    // Throws EFOpenError "Cannot open file <name>" when the name cannot be opened for reading or
    // is not a regular file (a directory, a FIFO, a device). On Windows the name's Windows-1252
    // bytes are the file name's characters, whatever the system's code page.
    explicit InputFile(const std::string& fileName);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // A failure of the system's read throws EFOpenError as the open does.
    std::size_t Read(std::uint8_t* out, std::size_t count) override;
    std::uint64_t Skip(std::uint64_t count) override;  // bounded by the size seen at the open

private:
    // Up to count bytes at the offset, fewer only at the end of the file; 0 at or past it.
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t count);
    [[noreturn]] void CannotOpen() const;

    std::string name_;
#ifdef _WIN32
    void* handle_ = nullptr;  // a HANDLE
#else
    int fd_ = -1;
#endif
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};
