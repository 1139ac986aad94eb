#pragma once

#include <cstddef>
#include <cstdint>

// Bytes read in order from a file or from memory, for the picture reader.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Copies up to count bytes into out and moves past them; fewer only at the end of the data.
    virtual std::size_t Read(std::uint8_t* out, std::size_t count) = 0;
    // Moves past up to count bytes without reading them; returns how many there were.
    virtual std::uint64_t Skip(std::uint64_t count) = 0;
};
