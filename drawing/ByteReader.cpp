/*
 * Decodes little-endian fields from a byte buffer. Each read checks its whole length through
 * Require before the position moves, so a read that throws consumes nothing.
 */
#include "ByteReader.h"

#include "Failure.h"

void ByteReader::Require(std::size_t count) const
{
    if (!CanRead(count)) throw EReadError("Stream read error");
}

std::uint8_t ByteReader::ReadU8()
{
    Require(1);
    return data_[position_++];
}

std::uint16_t ByteReader::ReadU16()
{
    const std::uint8_t* bytes = Take(2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t ByteReader::ReadU32()
{
    const std::uint8_t* bytes = Take(4);
    // Each byte is widened before its shift, so a top byte of 0x80 or more never lands in an int's
    // sign bit.
    return std::uint32_t {bytes[0]} | std::uint32_t {bytes[1]} << 8 | std::uint32_t {bytes[2]} << 16
           | std::uint32_t {bytes[3]} << 24;
}

std::int32_t ByteReader::ReadI32()
{
    return static_cast<std::int32_t>(ReadU32());
}

void ByteReader::Skip(std::size_t count)
{
    Take(count);
}

const std::uint8_t* ByteReader::Take(std::size_t count)
{
    Require(count);
    const std::uint8_t* start = data_ + position_;
    position_ += count;
    return start;
}
