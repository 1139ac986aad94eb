#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The argument of AV, RE, DR, GA as a 32-bit integer: leading blanks, an optional sign before
// decimal digits, or $, X, 0X before hexadecimal digits. Throws EConvertError
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
std::int32_t StrToInt(std::string_view text);  // the same, on a part of a line without copying it
inline std::int32_t StrToInt(const char* text)
{
    return StrToInt(std::string_view(text));
}
