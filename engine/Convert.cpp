/*
 * Parses a 32-bit integer in one pass: blanks, then a sign or a hexadecimal prefix, then digits up
 * to the end of the text. Digits gather in 64 bits and the range is checked after each one, so the
 * sum cannot wrap however long the text is. Fail quotes the whole text, leading blanks included.
 */
#include "Convert.h"

#include <cstdint>

#include "Failure.h"

namespace {

constexpr std::uint64_t kMaxPositive = 2147483647u;
constexpr std::uint64_t kMaxNegative = 2147483648u;  // magnitude of the lowest value
constexpr std::uint64_t kMaxHex = 0xFFFFFFFFu;

[[noreturn]] void Fail(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 32);
    message.append("'").append(text).append("' is not a valid integer value");
    throw EConvertError(std::move(message));
}

bool IsDecimal(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (IsDecimal(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsX(char c)
{
    return c == 'X' || c == 'x';
}

}  // namespace

std::int32_t StrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    bool negative = false;
    bool hex = false;
    // A sign and a prefix exclude each other: "-$10" goes on as decimal and fails at the '$'.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    } else if (i < text.size() && (text[i] == '$' || IsX(text[i]))) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && IsX(text[i + 1])) {
        hex = true;
        i += 2;
    }

    if (i == text.size()) Fail(text);  // nothing, blanks only, or a sign or prefix without digits

    std::uint64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int digit = HexValue(text[i]);
            if (digit < 0) Fail(text);
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > kMaxHex) Fail(text);
        }
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(value));  // 80000000 and up: negative
    }

    const std::uint64_t limit = negative ? kMaxNegative : kMaxPositive;
    for (; i < text.size(); ++i) {
        // Trailing blanks fail here too, as only leading ones are skipped.
        if (!IsDecimal(text[i])) Fail(text);
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > limit) Fail(text);
    }
    const auto magnitude = static_cast<std::uint32_t>(value);
    // Negated as unsigned because 2147483648 has no positive int32 form: 0u - 0x80000000 is
    // 0x80000000 again, which converts to -2147483648.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

std::int32_t StrToInt(const std::string& text)
{
    return StrToInt(std::string_view(text));
}
