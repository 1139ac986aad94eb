#include "Windows1252.h"

#include "Windows1252Table.h"

namespace {

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Whether the UTF-16 units at i are a surrogate pair, one character.
bool IsPairAt(const std::wstring& text, std::size_t i)
{
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
}

}  // namespace

std::wstring WideFromWindows1252(const std::string& bytes)
{
    const std::u16string text = Utf16FromWindows1252(bytes);
    return std::wstring(text.begin(), text.end());  // wchar_t is a UTF-16 unit on Windows
}

std::string Windows1252FromWide(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = static_cast<char16_t>(text[i]);
        if (IsPairAt(text, i)) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        bytes += Windows1252OfCodePoint(codePoint);
    }
    return bytes;
}

int WideIndexOfCharacter(const std::wstring& text, int position)
{
    std::size_t i = 0;
    for (int n = 0; n < position && i < text.size(); ++n) i += IsPairAt(text, i) ? 2 : 1;
    return static_cast<int>(i);
}
