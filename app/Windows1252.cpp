/*
 * Converts text both ways through the shared Windows-1252 table.
 */
#include "Windows1252.h"

#include "Windows1252Table.h"

QString FromWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    // Unsigned, so that 0xE9 is looked up as 233, not -23.
    for (unsigned char byte : bytes) text.append(QChar(Utf16OfWindows1252(byte)));
    return text;
}

std::string ToWindows1252(const QString& text)
{
    return Windows1252FromUtf16(Utf16Of(text));
}
