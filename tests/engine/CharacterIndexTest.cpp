#include "CharacterIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "a", a turtle (U+1F422, a surrogate pair), "é", an unpaired high surrogate, "b": five
// characters in six units.
const std::u16string kText = u"a\U0001F422\u00E9\xD83D"
                             u"b";

TEST(CharacterIndex, CharacterToUtf16)
{
    const struct {
        int character;
        int utf16;
    } rows[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 6}, {1000, 6}, {-1, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(Utf16IndexOfCharacter(kText, row.character), row.utf16) << row.character;
    EXPECT_EQ(Utf16IndexOfCharacter(u"", 3), 0);
}

TEST(CharacterIndex, Utf16ToCharacter)
{
    const struct {
        int utf16;
        int characters;
    } rows[] = {
        {0, 0}, {1, 1}, {2, 2},  // inside the pair: the turtle begins before it
        {3, 2}, {4, 3}, {5, 4}, {6, 5}, {99, 5}, {-1, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CharacterIndexOfUtf16(kText, row.utf16), row.characters) << row.utf16;
}

TEST(CharacterIndex, EveryCharacterStartGoesBothWays)
{
    for (int c = 0; c <= 5; ++c)
        EXPECT_EQ(CharacterIndexOfUtf16(kText, Utf16IndexOfCharacter(kText, c)), c) << c;
}

TEST(CharacterIndex, ALowSurrogateAloneIsOneCharacter)
{
    const std::u16string text = u"\xDC00\xD800";  // the wrong way round: two characters
    EXPECT_EQ(Utf16UnitsAt(text, 0), 1U);
    EXPECT_EQ(Utf16UnitsAt(text, 1), 1U);  // a high surrogate at the end
    EXPECT_EQ(Utf16IndexOfCharacter(text, 2), 2);
}

}  // namespace
