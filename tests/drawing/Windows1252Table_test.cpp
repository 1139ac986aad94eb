// The Windows-1252 table that file names and texts go through where there is no Qt (the Windows
// front end opens the sprite files by their UTF-16 names).
#include "Windows1252Table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Windows1252Table, MapsAsWindowsDoes)
{
    // Each row is checked in both directions. The unassigned bytes map to the code point of the
    // same number, which lets them come back unchanged.
    const struct {
        const char* what;
        unsigned char byte;
        char16_t unit;
    } rows[] = {
        {"ASCII", 'T', u'T'},
        {"NUL", 0x00, 0x0000},
        {"e acute", 0xE9, 0x00E9},
        {"euro", 0x80, 0x20AC},
        {"unassigned 0x81", 0x81, 0x0081},
        {"unassigned 0x9D", 0x9D, 0x009D},
        {"ellipsis", 0x85, 0x2026},
        {"Y diaeresis", 0x9F, 0x0178},
        {"no-break space", 0xA0, 0x00A0},
        {"y diaeresis", 0xFF, 0x00FF},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Utf16OfWindows1252(row.byte), row.unit) << row.what;
        EXPECT_EQ(Windows1252OfCodePoint(row.unit), static_cast<char>(row.byte)) << row.what;
    }
}

TEST(Windows1252Table, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. Byte 0 is included, so the conversion must go by the string's length.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::u16string text = Utf16FromWindows1252(all);
    // One UTF-16 unit per byte; the loop below indexes text by all's size and relies on this.
    ASSERT_EQ(text.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(Windows1252OfCodePoint(text[i]), all[i]) << "byte " << i;
}

TEST(Windows1252Table, CharactersOutsideBecomeAQuestionMark)
{
    // Cutting 0x0142 to its low byte would give 0x42, the letter B, instead of a question mark.
    // 0xD800 is half of a surrogate pair, not a character.
    for (char32_t codePoint : {char32_t {0x0142}, char32_t {0x0416}, char32_t {0x0100},
                               char32_t {0x1F422}, char32_t {0xD800}})
        EXPECT_EQ(Windows1252OfCodePoint(codePoint), '?')
            << std::hex << static_cast<std::uint32_t>(codePoint);
}

TEST(Windows1252Table, FromUtf16ASurrogatePairIsOneCharacter)
{
    // The expected literal is split because a \x escape takes every hex digit that follows and
    // would swallow the c of "cuter".
    EXPECT_EQ(Windows1252FromUtf16(u"Ex\u00E9cuter \u20AC"), "Ex\xE9"
                                                             "cuter \x80");
    EXPECT_EQ(Windows1252FromUtf16(u"a\U0001F422b"), "a?b");
    // The x after the high half must survive: it is not consumed as the missing second half.
    EXPECT_EQ(Windows1252FromUtf16(u"\xD800x\xDC00"), "?x?");  // unpaired, either half
    EXPECT_EQ(Windows1252FromUtf16(u""), "");
}

}  // namespace
