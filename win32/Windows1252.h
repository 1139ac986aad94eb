#pragma once

#include <string>

// The engine's texts are Windows-1252 bytes, one byte per character; the windows' are UTF-16, so
// that they show right whatever the system's ANSI code page is.
std::wstring WideFromWindows1252(const std::string& bytes);
// A character that Windows-1252 cannot hold becomes "?" (one "?" for a surrogate pair too).
std::string Windows1252FromWide(const std::wstring& text);

// wchar_t is a UTF-16 unit on Windows: the same text in the types of the shared code.
std::u16string Utf16FromWide(const std::wstring& text);
std::wstring WideFromUtf16(const std::u16string& text);
