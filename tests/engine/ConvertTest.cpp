/*
 * Runs StrToInt over a table of texts and checks either the number returned or the failure thrown.
 * One parameterised test takes both outcomes: a row with a value expects that number, and a row
 * without one expects EConvertError with the text quoted in its message. A separate test checks
 * that bytes outside ASCII and leading blanks reach that message unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Convert.h"
#include "Failure.h"

namespace {

struct ConvertCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    std::string text;
    std::optional<std::int32_t> value;  // empty: the conversion fails
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConvertCase; the quotes make blanks at either end visible.
void PrintTo(const ConvertCase& c, std::ostream* os)
{
    *os << "'" << c.text << "'";
}

class StrToIntTest : public testing::TestWithParam<ConvertCase> { };

TEST_P(StrToIntTest, ConvertsOrFailsQuotingTheText)
{
    const ConvertCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
        return;
    }
    // FAIL() returns from the test rather than throwing, so the handler below sees only what
    // StrToInt throws.
    try {
        StrToInt(c.text);
        FAIL() << "no failure for '" << c.text << "'";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + c.text + "' is not a valid integer value");
    }
}

// Hex digits fill the 32 bits directly, so $FFFFFFFF is -1, while decimal must fit the signed
// range and 2147483648 fails. Leading zeros do not count towards the length: $0000000001F is 31,
// but $100000000 needs a ninth digit and fails.
const ConvertCase kConvertCases[] = {
    {"Zero", "0", 0},
    {"Decimal", "100", 100},
    {"LeadingZeros", "0000000000010", 10},
    {"Minus", "-10", -10},
    {"MinusZero", "-0", 0},
    {"Plus", "+10", 10},
    {"LeadingBlanks", "   10", 10},
    {"BlanksBeforeSign", "  -7", -7},
    {"Largest", "2147483647", 2147483647},
    {"Lowest", "-2147483648", INT32_MIN},
    {"HexDollar", "$1F", 31},
    {"HexX", "X1F", 31},
    {"HexZeroX", "0X1F", 31},
    {"HexLowerCase", "0x1f", 31},
    {"HexLowerX", "xff", 255},
    {"HexLeadingZerosBeyondEight", "$0000000001F", 31},
    {"HexHighBitIsNegative", "$80000000", INT32_MIN},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
    {"HexLargestPositive", "X7FFFFFFF", 2147483647},
    {"HexAfterBlanks", " $10", 16},

    {"Empty", "", std::nullopt},
    {"BlanksOnly", "   ", std::nullopt},
    {"TrailingBlank", "10 ", std::nullopt},
    {"BlankAfterSign", "- 10", std::nullopt},
    {"SignAlone", "-", std::nullopt},
    {"TwoSigns", "--1", std::nullopt},
    {"MinusBeforeHex", "-$10", std::nullopt},
    {"PlusBeforeHex", "+X10", std::nullopt},
    {"PrefixAlone", "$", std::nullopt},
    {"ZeroXAlone", "0X", std::nullopt},
    {"LetterOInsteadOfZero", "1O", std::nullopt},
    {"HexDigitInDecimal", "1F", std::nullopt},
    {"NonHexDigit", "$1G", std::nullopt},
    {"TabIsNoBlank", "\t10", std::nullopt},
    {"Fraction", "1.5", std::nullopt},
    {"JustAboveLargest", "2147483648", std::nullopt},
    {"JustBelowLowest", "-2147483649", std::nullopt},
    {"ElevenDigits", "12345678901", std::nullopt},
    {"ManyDigits", "99999999999999999999999", std::nullopt},
    {"NineHexDigits", "$100000000", std::nullopt},
    {"TwoPrefixes", "$X1", std::nullopt},
    {"ZeroThenX", "00X1", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTest, testing::ValuesIn(kConvertCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StrToIntTest, MessageKeepsTheTextAsGiven)
{
    try {
        // The blank after \xE9 ends the hex escape, so the x stays a character of its own.
        StrToInt(std::string("  \xE9 x"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.Kind(), "EConvertError");
        EXPECT_EQ(e.Message(), "'  \xE9 x' is not a valid integer value");
    }
}

}  // namespace
