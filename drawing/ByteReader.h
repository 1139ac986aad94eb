#pragma once

#include <cstddef>
#include <cstdint>

// Reads little-endian fields from a buffer it does not own, never past its end. Every read
// checks that enough bytes are left and throws EReadError "Stream read error" when they are not.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return size_ - position_; }
    bool CanRead(std::size_t count) const { return count <= Remaining(); }

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    void Skip(std::size_t count);
    const std::uint8_t* Take(std::size_t count);  // the next count bytes, then moves past them

private:
    void Require(std::size_t count) const;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};
