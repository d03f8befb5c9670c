/*
 * Turns text into a signed 32-bit number for StrToInt. Parse skips leading spaces, then chooses
 * hexadecimal after a "$", "x" or "0x" prefix and decimal otherwise. Each parser returns nothing
 * for text it does not take, and StrToInt turns that into EConvertError naming the whole text.
 */
#include "platform/convert.h"

#include <optional>

#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

constexpr int kMaxHexDigits = 8;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (const char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    // Leading zeros are not counted towards the eight digits, so "$000000001" is taken as 1, while
    // a ninth significant digit is refused before the shift could push bits out.
    if (significant > 0 || digit != 0) ++significant;
    if (significant > kMaxHexDigits) return std::nullopt;
    value = value << 4 | std::uint32_t(digit);
  }
  return std::int32_t(value);  // "$FFFFFFFF" is -1: the digits spell the bit pattern
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range.
  const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : INT32_MAX;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // For "-2147483648" the limit is 2^31, which the magnitude reaches without passing, and
    // negating in 64 bits gives INT32_MIN; "+2147483648" passes the limit of 2^31 - 1 at its last
    // digit.
    if (magnitude > limit) return std::nullopt;
  }
  return std::int32_t(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> Parse(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') return ParseHex(text.substr(1));
  // "0x" alone hands empty digits to ParseHex, which refuses them; "0" and "012" fall through to
  // decimal.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = Parse(text)) return *value;
  throw EConvertError(FormatMessage(messages::kInvalidInteger, text));
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

}  // namespace flipstrip
