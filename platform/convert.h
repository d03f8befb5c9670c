#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace flipstrip {

// Text to a signed 32-bit number: leading spaces, then either an optional sign directly followed
// by decimal digits to the end of the text, or hexadecimal digits after "$", "x" or "0x" (no sign,
// at most eight significant digits, read as the 32-bit pattern they spell). Anything else, the
// empty text included, throws EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// A number as decimal text.
std::string IntToStr(std::int32_t value);

}  // namespace flipstrip
