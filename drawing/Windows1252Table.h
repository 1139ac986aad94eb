#pragma once

#include <string>
#include <string_view>

// The program's texts are Windows-1252 bytes, one byte per character. These map them to Unicode
// and back with Windows-1252's own table, whatever code page the system runs with.

// The UTF-16 unit of one byte. The five bytes that Windows-1252 leaves unassigned map to the C1
// control of the same number, as Windows itself does, so every byte survives a round trip.
char16_t Utf16OfWindows1252(unsigned char byte);

// The byte of one Unicode character; '?' for a character that Windows-1252 cannot hold.
char Windows1252OfCodePoint(char32_t codePoint);

// A whole text, byte by byte (every byte is one UTF-16 unit).
std::u16string Utf16FromWindows1252(const std::string& bytes);

// A whole UTF-16 text: a surrogate pair is one character, and one "?" when it is beyond the table.
std::string Windows1252FromUtf16(std::u16string_view text);
