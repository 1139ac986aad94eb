/*
 * Walks UTF-16 text by whole characters, with Utf16UnitsAt setting each step for both conversions.
 */
#include "CharacterIndex.h"

std::size_t Utf16UnitsAt(std::u16string_view text, std::size_t index)
{
    // The index must lie inside the text: this read is not checked.
    const bool high = text[index] >= 0xD800 && text[index] <= 0xDBFF;
    const bool pair =
        high && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

int Utf16IndexOfCharacter(std::u16string_view text, int position)
{
    std::size_t i = 0;
    for (int n = 0; n < position && i < text.size(); ++n) i += Utf16UnitsAt(text, i);
    return static_cast<int>(i);
}

int CharacterIndexOfUtf16(std::u16string_view text, int index)
{
    int characters = 0;
    // With a pair at 0, index 1 already counts it and gives 1.
    for (std::size_t i = 0; i < text.size() && static_cast<int>(i) < index;
         i += Utf16UnitsAt(text, i))
        ++characters;
    return characters;
}
