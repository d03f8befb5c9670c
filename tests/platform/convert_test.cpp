/*
 * Table-driven tests of StrToInt and IntToStr. Each ConvertCase row gives a text and either the
 * 32-bit value it must become or nullopt, in which case StrToInt must throw EConvertError with a
 * message that quotes the text. Both the decimal and the hexadecimal suites run the same test
 * body, and NameOf turns each row's text into its parameter name.
 */
#include "platform/convert.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <optional>
#include <string>

#include "platform/exceptions.h"

namespace flipstrip {
namespace {

struct ConvertCase {
  std::string text;
  std::optional<std::int32_t> value;  // nullopt: the text is no integer
  // gtest finds this friend through argument-dependent lookup when it prints a failing row, so the
  // row shows as its quoted text.
  friend void PrintTo(const ConvertCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

// A row's name spells its text: letters and digits as they are, every other character by name.
std::string NameOf(const ConvertCase& c) {
  // An empty name is not a legal gtest parameter name, so the empty text gets a word of its own.
  if (c.text.empty()) return "Empty";
  std::string name;
  for (const char ch : c.text) {
    // The cast is needed because isalnum on a negative char, such as a byte of a character outside
    // ASCII, is undefined.
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += ch;
      continue;
    }
    switch (ch) {
      case '+': name += "Plus"; break;
      case '-': name += "Minus"; break;
      case ' ': name += "Space"; break;
      case '\t': name += "Tab"; break;
      case '$': name += "Dollar"; break;
      case '.': name += "Dot"; break;
      // Any other byte becomes X and its unsigned value, one group per byte, so a multibyte
      // character still gives a legal name; "- 7" reads MinusSpace7 and "1.5" reads 1Dot5.
      default: name += "X" + std::to_string(static_cast<unsigned char>(ch));
    }
  }
  return name;
}

class StrToIntTable : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(StrToIntTable, ConvertsOrNamesTheText) {
  const ConvertCase& c = GetParam();
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value) << "'" << c.text << "'";
    return;
  }
  // ADD_FAILURE is reached only when no exception was thrown; an exception of any other type
  // leaves the test, and gtest reports it as uncaught.
  try {
    StrToInt(c.text);
    ADD_FAILURE() << "'" << c.text << "' was accepted";
  } catch (const EConvertError& error) {
    // The whole message is compared, quotes included, so a change in wording fails every refused
    // row.
    EXPECT_EQ(error.Message(), "'" + c.text + "' is not a valid integer value");
  }
}

// Leading spaces are accepted but trailing ones and tabs are not, the sign must touch the digits,
// leading zeros never count toward overflow, and the range ends exactly at INT32_MIN and
// INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntTable,
    ::testing::Values(ConvertCase{"0", 0}, ConvertCase{"29", 29}, ConvertCase{"0029", 29}, ConvertCase{"+7", 7},
                      ConvertCase{"-7", -7}, ConvertCase{"   12", 12}, ConvertCase{"2147483647", 2147483647},
                      ConvertCase{"-2147483648", INT32_MIN}, ConvertCase{"00000000000000000001", 1},
                      ConvertCase{"2147483648", std::nullopt}, ConvertCase{"-2147483649", std::nullopt},
                      ConvertCase{"99999999999999999999", std::nullopt}, ConvertCase{"", std::nullopt},
                      ConvertCase{"   ", std::nullopt}, ConvertCase{"12 ", std::nullopt},
                      ConvertCase{"\t12", std::nullopt}, ConvertCase{"- 7", std::nullopt},
                      ConvertCase{"+-7", std::nullopt}, ConvertCase{"-", std::nullopt},
                      ConvertCase{"1.5", std::nullopt}, ConvertCase{"1e3", std::nullopt},
                      ConvertCase{"abc", std::nullopt}, ConvertCase{"٣", std::nullopt}),
    [](const auto& info) { return NameOf(info.param); });

// The prefixes $, x, X, 0x and 0X all take digits in either case, eight digits are read as a
// 32-bit pattern (so $FFFFFFFF is -1 and $80000000 is INT32_MIN), and no sign is allowed.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntTable,
    ::testing::Values(ConvertCase{"$1D", 29}, ConvertCase{"$1d", 29}, ConvertCase{"x1D", 29},
                      ConvertCase{"X1D", 29}, ConvertCase{"0x1D", 29}, ConvertCase{"0X1d", 29},
                      ConvertCase{"  $10", 16}, ConvertCase{"$7FFFFFFF", 2147483647},
                      ConvertCase{"$FFFFFFFF", -1}, ConvertCase{"$80000000", INT32_MIN},
                      ConvertCase{"$000000001", 1}, ConvertCase{"$100000000", std::nullopt},
                      ConvertCase{"$", std::nullopt}, ConvertCase{"0x", std::nullopt},
                      ConvertCase{"-$10", std::nullopt}, ConvertCase{"$-10", std::nullopt},
                      ConvertCase{"$1G", std::nullopt}, ConvertCase{"$ 1", std::nullopt},
                      // Every letter, in either case.
                      ConvertCase{"$abcdef", 0xABCDEF}, ConvertCase{"0xABCDEF", 0xABCDEF},
                      ConvertCase{"x7fffffff", 2147483647}, ConvertCase{"$g", std::nullopt}),
    [](const auto& info) { return NameOf(info.param); });

TEST(IntToStr, WritesDecimal) {
  EXPECT_EQ(IntToStr(18), "18");
  EXPECT_EQ(IntToStr(-1), "-1");
  // INT32_MIN is the one value whose negation does not fit in 32 bits.
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

}  // namespace
}  // namespace flipstrip
