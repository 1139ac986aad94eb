#pragma once

#include <string>

// The engine's texts are Windows-1252 bytes, one byte per character; the windows' are UTF-16, so
// that they show right whatever the system's ANSI code page is.
std::wstring WideFromWindows1252(const std::string& bytes);
// A character that Windows-1252 cannot hold becomes "?" (one "?" for a surrogate pair too).
std::string Windows1252FromWide(const std::wstring& text);
// The UTF-16 index of the character at the given Windows-1252 position (clamped to the text).
int WideIndexOfCharacter(const std::wstring& text, int position);
