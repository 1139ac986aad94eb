/*
 * Converts between Windows-1252 bytes and wide text by way of UTF-16; wchar_t is a 16-bit UTF-16
 * unit on Windows, so units are copied one for one.
 */
#include "Windows1252.h"

#include "Windows1252Table.h"

std::wstring WideFromWindows1252(const std::string& bytes)
{
    return WideFromUtf16(Utf16FromWindows1252(bytes));
}

std::string Windows1252FromWide(const std::wstring& text)
{
    return Windows1252FromUtf16(Utf16FromWide(text));
}

std::u16string Utf16FromWide(const std::wstring& text)
{
    return std::u16string(text.begin(), text.end());
}

std::wstring WideFromUtf16(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}
