#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteSource.h"

// A file of the page's own folder on its server, where the turtle pictures lie beside index.html,
// read in order as far as the reader asks and no further: the first bytes by one request, the
// rest by HTTP Range requests in growing chunks, each written straight into the reader's buffer.
// From a server that ignores Range, the one whole answer is read as a stream and cancelled once
// the reader has what it needs. Nothing is cached: every file is read anew.
//
// Every read waits for the server without blocking the browser (Asyncify): the calling command
// stops there, the page keeps painting and answering, and PageFolder::Waiting() is true
// meanwhile. At most one such file is open at a time.
class PageFile : public ByteSource {
public:
    // Throws EFOpenError "Cannot open file <name>" when the name is not a bare file name of the
    // folder; the request itself starts with the first read.
    explicit PageFile(const std::string& fileName);
    ~PageFile() override;  // cancels whatever the server still sends
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    // Both throw EFOpenError "Cannot open file <name>" when the server does not give the file
    // (missing, refused, no connection) or when it has not given what is asked within 10 s of
    // the file's opening.
    std::size_t Read(std::uint8_t* out, std::size_t count) override;
    std::uint64_t Skip(std::uint64_t count) override;

private:
    [[noreturn]] void CannotOpen() const;
    // Copies into out (or passes over, out null) up to count bytes from the position on.
    std::uint64_t Take(std::uint8_t* out, std::uint64_t count);

    std::string name_;
    std::uint64_t position_ = 0;
};

namespace PageFolder {

// True while a command waits for a file of the folder: the page then takes no input.
bool Waiting();

}  // namespace PageFolder
