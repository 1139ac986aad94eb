#include "ApplicationTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A case mapping of the test's own: ASCII and the Latin-1 capitals.
char32_t Lower(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

TEST(ApplicationTitle, FromTheExecutablesPath)
{
    const struct {
        std::u16string_view path;
        std::u16string_view separators;
        std::u16string_view title;
    } rows[] = {
        {u"C:\\Program Files\\Ravinelle\\TORTUE.EXE", u"\\/", u"Tortue"},
        {u"C:\\Jeux\\Mon.Prog.exe", u"\\/", u"Mon"},  // cut at the first dot
        {u"C:/Jeux/ravinelle.exe", u"\\/", u"ravinelle"},
        {u"/usr/bin/ravinelle", u"/", u"ravinelle"},
        {u"/opt/v1.2/RaViNeLLe", u"/", u"Ravinelle"},  // a dot in a folder name stays out
        {u"/tmp/a\\B.exe", u"/", u"a\\b"},             // a backslash is no separator there
        {u"https://ecole.fr/t/Logo.js", u"/\\", u"Logo"},
        {u"ravinelle", u"/", u"ravinelle"},  // no folder
        {u"/usr/bin/.cache", u"/", u""},     // a dot first: nothing is left
        {u"/usr/bin/", u"/", u""},
        {u"", u"/", u""},
        {u"/jeux/\u00C9COLE", u"/", u"\u00C9cole"},  // the first letter keeps its case
        {u"/jeux/\u00E9COLE", u"/", u"\u00E9cole"},
        {u"/jeux/X\u00D7Y", u"/", u"X\u00D7y"},                  // not a letter: as it is
        {u"/jeux/\U0001F422TORTUE", u"/", u"\U0001F422tortue"},  // a pair first, whole
        {u"/jeux/T\xD800U", u"/", u"T\xD800u"},  // an unpaired surrogate kept as it is
    };
    for (const auto& row : rows) {
        const std::u16string title = ApplicationTitle(row.path, row.separators, Lower);
        EXPECT_TRUE(title == row.title) << std::string(row.path.begin(), row.path.end());
    }
}

TEST(ApplicationTitle, LowersCharactersBeyondTheBasicPlane)
{
    // U+10400 DESERET CAPITAL LONG I lowers to U+10428: the mapping sees the whole character.
    const auto lower = [](char32_t c) -> char32_t { return c == 0x10400 ? 0x10428 : c; };
    EXPECT_TRUE(ApplicationTitle(u"/x/A\U00010400", u"/", lower) == u"A\U00010428");
}

}  // namespace
