/*
 * Checks ExceptionDisplayText against a table of pairs, each a message and the text shown for it.
 * A full stop is appended only when the last character's code is above that of the full stop, 46.
 * So a letter, a digit or '/' gets one, and so does a last letter outside ASCII, while '.', '!',
 * '-', a space and an empty message stay as they are.
 */
#include "platform/exception_display.h"

#include <gtest/gtest.h>

namespace flipstrip {
namespace {

TEST(ExceptionDisplayText, AppendsAFullStopAfterACharacterAboveTheFullStop) {
  const std::pair<const char*, const char*> cases[] = {
      {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
      {"Stream read error", "Stream read error."},
      {"Cannot open file strips/a.bmp", "Cannot open file strips/a.bmp."},  // "p"
      {"value 7", "value 7."},                                           // "7" is code 55
      {"Ошибка", "Ошибка."},                                             // a Cyrillic last letter
      {"ends in ü", "ends in ü."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},        // "!" is code 33
      {"trailing ", "trailing "},
      {"a-", "a-"},              // "-" is code 45
      {"a/", "a/."},             // "/" is code 47
      {"", ""},
  };
  // Streaming the message names the failing row.
  for (const auto& [message, shown] : cases) EXPECT_EQ(ExceptionDisplayText(message), shown) << message;
}

}  // namespace
}  // namespace flipstrip
