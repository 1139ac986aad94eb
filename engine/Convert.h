#pragma once

#include <cstdint>
#include <string>

// The argument of AV, RE, DR, GA as a 32-bit integer: leading blanks, an optional sign before
// decimal digits, or $, X, 0X before hexadecimal digits. Throws EConvertError
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);
