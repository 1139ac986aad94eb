#pragma once

#include <string>

#include <QString>

// The engine's texts are Windows-1252 bytes, one byte per character; the window's are QString.
QString FromWindows1252(const std::string& bytes);
// A character that Windows-1252 cannot hold becomes "?" (one "?" per character, also outside the
// BMP).
std::string ToWindows1252(const QString& text);
// The QString index of the character at the given Windows-1252 position (clamped to the text).
int QStringIndexOfCharacter(const QString& text, int position);
