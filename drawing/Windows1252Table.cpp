/*
 * Converts text between Windows-1252 bytes and UTF-16 units. One 32-entry table covers 0x80 to
 * 0x9F; outside that range a byte and its code point share one number. Forward conversion indexes
 * the table and backward conversion searches it, so a code point must not occur twice there.
 */
#include "Windows1252Table.h"

#include <array>
#include <cstddef>

#include "CharacterIndex.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; every other byte is the code point of its own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t Utf16OfWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t {byte};
}

char Windows1252OfCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // A C1 control also ends up here: 0x81 stands at index 1 and gives back byte 0x81, but 0x80 is
    // in no entry and becomes '?'.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
    return '?';
}

std::u16string Utf16FromWindows1252(const std::string& bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) text.push_back(Utf16OfWindows1252(byte));
    return text;
}

std::string Windows1252FromUtf16(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t units = Utf16UnitsAt(text, i);
        bytes.push_back(units == 2 ? '?' : Windows1252OfCodePoint(text[i]));  // a pair: beyond
        i += units;
    }
    return bytes;
}
