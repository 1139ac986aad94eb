#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

// The engine's texts are Windows-1252 bytes, one byte per character; the window's are QString.
QString FromWindows1252(const std::string& bytes);
// A character that Windows-1252 cannot hold becomes "?" (one "?" per character, also outside the
// BMP).
std::string ToWindows1252(const QString& text);
// The text's UTF-16 units, as the shared code takes them; valid while the text is unchanged.
inline std::u16string_view Utf16Of(const QString& text)
{
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}
