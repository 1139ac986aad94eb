#include "Windows1252.h"

#include <array>

#include <QList>

namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes that Windows-1252 leaves unassigned map
// to the C1 control of the same number, as Windows itself does, so every byte survives a round
// trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char ByteOf(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString FromWindows1252(const std::string& bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char byte : bytes)
        text.append(
            QChar(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t {byte}));
    return text;
}

std::string ToWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t codePoint : text.toUcs4()) bytes.push_back(ByteOf(codePoint));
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
