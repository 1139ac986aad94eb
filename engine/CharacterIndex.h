#pragma once

#include <cstddef>
#include <string_view>

// The program counts a text's characters as Windows-1252 does, one per character; the windows'
// texts are UTF-16, where a character beyond U+FFFF is a surrogate pair of two units. An unpaired
// surrogate is one character, as Windows-1252 turns it into one "?".

// How many units the character at the index takes: 2 for a surrogate pair, else 1.
std::size_t Utf16UnitsAt(std::u16string_view text, std::size_t index);

// The UTF-16 index of the character at the position, clamped to the text's length.
int Utf16IndexOfCharacter(std::u16string_view text, int position);

// The number of characters that begin before the UTF-16 index (which may fall inside a pair).
int CharacterIndexOfUtf16(std::u16string_view text, int index);
