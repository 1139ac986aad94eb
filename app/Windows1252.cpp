#include "Windows1252.h"

#include <QList>

#include "Windows1252Table.h"

QString FromWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char byte : bytes) text.append(QChar(Utf16OfWindows1252(byte)));
    return text;
}

std::string ToWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t codePoint : text.toUcs4()) bytes.push_back(Windows1252OfCodePoint(codePoint));
    return bytes;
}

int QStringIndexOfCharacter(const QString& text, int position)
{
    int index = 0;
    for (int character = 0; character < position && index < text.size(); ++character)
        index += (text.at(index).isHighSurrogate() && index + 1 < text.size()
                  && text.at(index + 1).isLowSurrogate())
                     ? 2
                     : 1;
    return index;
}
