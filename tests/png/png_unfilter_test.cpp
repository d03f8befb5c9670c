// Every filter at every pixel size, through each vector path this processor runs, against the
// filters' definitions worked out here byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/png/png_unfilter.h"
#include "platform/vector_level.h"

namespace flipstrip::testing {
namespace {

using png::Unfilter;

// The filters as defined: each byte from the filtered one and its unfiltered neighbours to the
// left (a), above (b) and above left (c), 0 where there is none.
std::vector<std::uint8_t> Defined(std::uint8_t type, const std::vector<std::uint8_t>& filtered,
                                  const std::vector<std::uint8_t>& prior, std::size_t d) {
  std::vector<std::uint8_t> out(filtered.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int a = i >= d ? out[i - d] : 0, b = prior[i], c = i >= d ? prior[i - d] : 0;
    int predicted = 0;
    if (type == 1) predicted = a;
    if (type == 2) predicted = b;
    if (type == 3) predicted = (a + b) / 2;
    if (type == 4) {
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    out[i] = std::uint8_t(filtered[i] + predicted);
  }
  return out;
}

struct Level {
  const char* name;
  VectorLevel level;
};

TEST(PngUnfilter, EveryPathGivesTheDefinedBytes) {
  std::mt19937 random(11);
  const auto bytes = [&](std::size_t length, bool extremes) {
    std::vector<std::uint8_t> row(length);
    // Extremes make the Paeth distances tie and the averages carry.
    for (std::uint8_t& byte : row) byte = extremes ? std::uint8_t(random() % 2 ? 0xFF : 0) : std::uint8_t(random());
    return row;
  };
  for (const Level& level : {Level{"portable", VectorLevel::kPortable}, Level{"sse2", VectorLevel::kSse2},
                             Level{"avx2", VectorLevel::kAvx2}}) {
    if (level.level > UsableVectorLevel()) continue;
    for (const std::size_t d : {1, 2, 3, 4, 6, 8}) {
      const Unfilter unfilter(d, level.level);
      for (const std::size_t length : {std::size_t{1}, d, std::size_t{15}, std::size_t{16}, std::size_t{17},
                                       std::size_t{47}, std::size_t{96}, std::size_t{99}, std::size_t{1008}}) {
        if (length % d != 0 && length > d) continue;  // rows hold whole pixels
        for (const bool extremes : {false, true})
          for (std::uint8_t type = 0; type <= 4; ++type) {
            const std::vector<std::uint8_t> filtered = bytes(length, extremes), prior = bytes(length, extremes);
            std::vector<std::uint8_t> out(length);
            ASSERT_TRUE(unfilter.Row(type, filtered.data(), prior.data(), out.data(), length));
            ASSERT_EQ(out, Defined(type, filtered, prior, d))
                << level.name << ", filter " << int(type) << ", " << d << " bytes a pixel, " << length << " bytes";
          }
      }
    }
  }
}

TEST(PngUnfilter, RefusesAFilterTypeThereIsNot) {
  const std::vector<std::uint8_t> row(16, 1);
  std::vector<std::uint8_t> out(16);
  for (const VectorLevel level : {VectorLevel::kPortable, UsableVectorLevel()})
    for (const int type : {5, 0x80, 0xFF})
      EXPECT_FALSE(Unfilter(4, level).Row(std::uint8_t(type), row.data(), row.data(), out.data(), row.size()));
}

}  // namespace
}  // namespace flipstrip::testing
