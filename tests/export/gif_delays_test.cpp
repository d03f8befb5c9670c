/*
 * Checks how per-frame durations in milliseconds become GIF delays in centiseconds. GifDelays
 * rounds each frame's end time, so rounding error does not pile up over the cycle. TooFastForGif
 * flags any frame under 20 ms, and SplitGifDelay breaks a delay above 65535 into equal pieces.
 */
#include "app/export/gif_delays.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace flipstrip {
namespace {

struct DelayCase {
  const char* name;
  std::vector<std::uint64_t> durationsMs;
  std::vector<std::uint64_t> delaysCs;
  // gtest names a failing case by its quoted name instead of dumping its vectors.
  friend void PrintTo(const DelayCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class GifDelayTable : public ::testing::TestWithParam<DelayCase> {};

TEST_P(GifDelayTable, CarriesTheRoundingFromFrameToFrame) {
  // For 25 ms frames the ends 25, 50, 75, 100 round half up to 3, 5, 8, 10, giving the delays 3,
  // 2, 3, 2.
  EXPECT_EQ(GifDelays(GetParam().durationsMs), GetParam().delaysCs);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, GifDelayTable,
    ::testing::Values(
        DelayCase{"30 ms, whole centiseconds", {30, 30, 30}, {3, 3, 3}},
        // Ends 33, 66, 99, … round to 3, 7, 10, 13, 17, 20, 23, 26, 30, 33: ten frames last 330 ms.
        DelayCase{"33 ms", {33, 33, 33, 33, 33, 33, 33, 33, 33, 33}, {3, 4, 3, 3, 4, 3, 3, 3, 4, 3}},
        DelayCase{"25 ms, halves rounded up", {25, 25, 25, 25}, {3, 2, 3, 2}},
        DelayCase{"first cell held three pauses", {90, 30, 30, 30}, {9, 3, 3, 3}},
        DelayCase{"held 33 ms pauses", {99, 33, 33}, {10, 3, 4}},
        DelayCase{"20 ms, the shortest kept", {20, 20}, {2, 2}},
        DelayCase{"15 ms raised to 2", {15, 15, 15, 15}, {2, 2, 2, 2}},
        DelayCase{"1 ms raised to 2", {1, 1, 1}, {2, 2, 2}},
        DelayCase{"a short frame among long ones", {100, 5, 100}, {10, 2, 10}},
        DelayCase{"a frame longer than a GIF frame holds", {700000, 30}, {70000, 3}},
        DelayCase{"no frames", {}, {}}),
    [](const auto& info) {
      std::string name;
      // Every non-alphanumeric becomes an underscore, so "15 ms raised to 2" becomes
      // "15_ms_raised_to_2". The cast keeps isalnum from seeing a negative char.
      for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

TEST(GifDelays, SaysWhenAFrameIsFasterThanBrowsersPlay) {
  EXPECT_FALSE(TooFastForGif(std::vector<std::uint64_t>{20, 30, 1000}));
  // Twenty is the shortest frame allowed, so one frame of 19 among longer ones is enough.
  EXPECT_TRUE(TooFastForGif(std::vector<std::uint64_t>{30, 19, 30}));
  EXPECT_TRUE(TooFastForGif(std::vector<std::uint64_t>{1}));
}

TEST(GifDelays, ALongDelayIsSplitIntoAsFewEqualFramesAsHoldIt) {
  const std::pair<std::uint64_t, std::vector<std::uint32_t>> rows[] = {
      {2, {2}},
      {65535, {65535}},
      {65536, {32768, 32768}},
      {65537, {32769, 32768}},
      {131071, {43691, 43690, 43690}},
      {200000, {50000, 50000, 50000, 50000}},
  };
  // Pieces stay within a byte pair and differ by at most one, larger first: 131071 over three is
  // 43691, 43690, 43690.
  for (const auto& [delay, pieces] : rows) EXPECT_EQ(SplitGifDelay(delay), pieces) << delay;
}

}  // namespace
}  // namespace flipstrip
