// Drawing straight pixels over others: every alpha over a few backgrounds against the rule worked
// out here, the shortcuts for opaque and transparent pixels, rows of every width at every vector
// level, and the clipping CopyRect has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/pixel_blend.h"
#include "tests/support/vector_levels.h"

namespace flipstrip {
namespace {

// round(n / 255), worked out apart from the code under test: n / 255 never ends in a half.
std::uint32_t Rounded255(std::uint32_t n) { return (2 * n + 255) / 510; }

// Source over dest by the rule, channel by channel: onto a transparent pixel (0) the source as it
// is; else the source premultiplied, round(s·a / 255) with its alpha a kept, plus
// round(d·(255 − a) / 255).
TPixel Over(TPixel source, TPixel dest) {
  if (dest == 0) return source;
  const std::uint32_t alpha = source >> 24, rest = 255 - alpha;
  TPixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t premultiplied = shift == 24 ? alpha : Rounded255((source >> shift & 0xFF) * alpha);
    const std::uint32_t sum = premultiplied + Rounded255((dest >> shift & 0xFF) * rest);
    out |= std::min<std::uint32_t>(sum, 255) << shift;
  }
  return out;
}

std::string Hex(TPixel pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(pixel));
  return text;
}

// A straight pixel of every alpha, its colours apart so that lanes mixed up show.
TPixel SourceOfAlpha(std::uint32_t alpha) {
  return alpha << 24 | (255 - alpha) << 16 | (alpha / 2 + 64) << 8 | (alpha * 37 % 256);
}

void Fill(TBitmap& bitmap, std::int32_t width, std::int32_t height, const std::vector<TPixel>& row) {
  bitmap.SetSize(width, height);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) bitmap.ScanLine(y)[x] = row[std::size_t(x) % row.size()];
}

// Every alpha from 0 to 255 over each background: a row of 256 sources, in the order of their
// alphas, so that runs of opaque and transparent neighbours occur as well as mixed ones, then three
// more, which the vector loop leaves to the one-by-one tail.
TEST(BlendRect, EveryAlphaOverEachBackgroundFollowsTheRule) {
  std::vector<TPixel> sources;
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha) sources.push_back(SourceOfAlpha(alpha));
  sources.insert(sources.end(), {0x80402010u, 0u, 0xFF0000FFu});
  TBitmap source;
  Fill(source, std::int32_t(sources.size()), 2, sources);
  source.SetOpaque(false);
  const TRect whole = Rect(0, 0, source.Width(), source.Height());
  // Opaque black, white and a colour; a translucent and a transparent one.
  for (const TPixel background : {0xFF000000u, 0xFFFFFFFFu, 0xFF123456u, 0x80402010u, 0x00000000u}) {
    SCOPED_TRACE("over " + Hex(background));
    TBitmap dest;
    testing::AtEveryVectorLevel([&] {
      Fill(dest, source.Width(), source.Height(), {background});
      dest.SetOpaque(background >> 24 == 0xFF);
      dest.Canvas().BlendRect(whole, source.Canvas(), whole);
      for (std::int32_t y = 0; y < dest.Height(); ++y)
        for (std::int32_t x = 0; x < dest.Width(); ++x) {
          const TPixel want = Over(sources[std::size_t(x)], background);
          ASSERT_EQ(dest.PixelAt(x, y), want) << Hex(sources[std::size_t(x)]) << " gave " << Hex(dest.PixelAt(x, y))
                                              << ", not " << Hex(want);
        }
      EXPECT_EQ(dest.Opaque(), background >> 24 == 0xFF) << "only over opaque pixels is the result opaque";
    });
  }
}

// The shortcuts: an opaque source pixel is copied and a transparent one leaves dest as it was, in
// runs long enough for whole vectors, also one of alpha 0 with a colour; alpha 16 premultiplies
// red 255 to 16 and green 32 to 2, and leaves round(0x80 · 239 / 255) = 120 of the grey under it.
TEST(BlendRect, CopiesOpaquePixelsKeepsDestUnderTransparentOnesAndPremultipliesTheRest) {
  constexpr TPixel kUnder = 0xFF808080u;
  std::vector<TPixel> sources(16, 0xFF00FF00u);
  sources.insert(sources.end(), 16, 0u);
  sources.insert(sources.end(), {0x00FFFFFFu, 0x10FF2000u, 0xFF102030u, 0u});
  std::vector<TPixel> want(16, 0xFF00FF00u);
  want.insert(want.end(), 16, kUnder);
  want.insert(want.end(), {kUnder, 0xFF887A78u, 0xFF102030u, kUnder});
  TBitmap source, dest;
  Fill(source, std::int32_t(sources.size()), 1, sources);
  source.SetOpaque(false);
  const TRect row = Rect(0, 0, source.Width(), 1);
  testing::AtEveryVectorLevel([&] {
    Fill(dest, source.Width(), 1, {kUnder});
    dest.Canvas().BlendRect(row, source.Canvas(), row);
    for (std::int32_t x = 0; x < source.Width(); ++x)
      EXPECT_EQ(dest.PixelAt(x, 0), want[std::size_t(x)]) << x << ": " << Hex(dest.PixelAt(x, 0));
  });
}

// Rows of every width around the vector steps of 4, 8 and 16 pixels, one after another in memory,
// with runs of opaque, transparent and translucent pixels and any mixture, at every vector level.
TEST(BlendRect, RowsOfEveryWidthFollowTheRuleAtEveryVectorLevel) {
  std::mt19937 random(5);
  const auto anyPixel = [&random](std::uint32_t x) {
    const std::uint32_t kind = x / 5 % 4;  // runs of five of a kind, then any
    const std::uint32_t alpha = kind == 0 ? 255 : kind == 1 ? 0 : random() & 0xFF;
    return alpha << 24 | (random() & 0xFFFFFF);
  };
  for (std::int32_t width = 1; width <= 50; ++width) {
    constexpr std::int32_t kRows = 3;
    std::vector<TPixel> sources, backgrounds;
    for (std::int32_t i = 0; i < width * kRows; ++i) {
      sources.push_back(anyPixel(std::uint32_t(i)));
      backgrounds.push_back(anyPixel(std::uint32_t(i + 2)));
    }
    TBitmap source;
    Fill(source, width, kRows, {0u});
    for (std::int32_t i = 0; i < width * kRows; ++i) source.ScanLine(0)[i] = sources[std::size_t(i)];
    source.SetOpaque(false);
    testing::AtEveryVectorLevel([&] {
      TBitmap dest;
      Fill(dest, width, kRows, {0u});
      for (std::int32_t i = 0; i < width * kRows; ++i) dest.ScanLine(0)[i] = backgrounds[std::size_t(i)];
      dest.Canvas().BlendRect(Rect(0, 0, width, kRows), source.Canvas(), Rect(0, 0, width, kRows));
      for (std::int32_t i = 0; i < width * kRows; ++i) {
        const TPixel want = Over(sources[std::size_t(i)], backgrounds[std::size_t(i)]);
        ASSERT_EQ(dest.ScanLine(0)[i], want) << "width " << width << ", pixel " << i << ": "
                                             << Hex(sources[std::size_t(i)]) << " over "
                                             << Hex(backgrounds[std::size_t(i)]);
      }
    });
  }
}

// Over a pattern that repeats every 16 pixels, from every place in it, at every width around the
// vector steps: each pixel as the rule puts it over the pattern's pixel there, dest never read.
TEST(BlendRowsOverPattern, FollowsTheRuleOverThePatternFromAnyPhaseAtEveryVectorLevel) {
  std::mt19937 random(7);
  TPixel period[kPatternPeriod];
  for (TPixel& pixel : period) pixel = 0xFF000000u | (random() & 0xFFFFFF);
  const RowPattern pattern = PatternOfPeriod(period);
  for (std::size_t width = 1; width <= 40; ++width) {
    std::vector<TPixel> source(width * 2);
    for (std::size_t i = 0; i < source.size(); ++i) {
      const std::uint32_t alpha = i % 7 == 0 ? 255 : i % 7 == 1 ? 0 : random() & 0xFF;
      source[i] = alpha << 24 | (random() & 0xFFFFFF);
    }
    testing::AtEveryVectorLevel([&] {
      for (std::size_t phase = 0; phase < kPatternPeriod; ++phase) {
        std::vector<TPixel> dest(width * 2, 0xDEADBEEFu);
        BlendRowsOverPattern(PixelRows{source.data(), width, dest.data(), width, width, 2}, pattern, phase);
        for (std::size_t i = 0; i < dest.size(); ++i) {
          const TPixel under = period[(phase + i % width) % kPatternPeriod];
          ASSERT_EQ(dest[i], Over(source[i], under)) << "width " << width << ", phase " << phase << ", pixel " << i;
        }
      }
    });
  }
}

// The same rectangles CopyRect takes: a translucent source lands only where it lies inside both
// bitmaps and both rectangles, offset as they say, and nothing else of dest changes.
struct ClipCase {
  std::string name;
  TRect dest, source;
};

void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

class BlendRectClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BlendRectClipping, BlendsOnlyWhatLiesInsideBoth) {
  const ClipCase& c = GetParam();
  constexpr std::int32_t kSourceWidth = 10, kSourceHeight = 8, kDestWidth = 6, kDestHeight = 5;
  constexpr TPixel kUnder = 0xFF204060u;
  TBitmap source, dest;
  source.SetSize(kSourceWidth, kSourceHeight);
  for (std::int32_t y = 0; y < kSourceHeight; ++y)
    for (std::int32_t x = 0; x < kSourceWidth; ++x) source.ScanLine(y)[x] = SourceOfAlpha(std::uint32_t(20 * x + y));
  source.SetOpaque(false);
  Fill(dest, kDestWidth, kDestHeight, {kUnder});
  dest.Canvas().BlendRect(c.dest, source.Canvas(), c.source);
  const std::int64_t width = std::min(c.dest.Width(), c.source.Width());
  const std::int64_t height = std::min(c.dest.Height(), c.source.Height());
  for (std::int32_t y = 0; y < kDestHeight; ++y)
    for (std::int32_t x = 0; x < kDestWidth; ++x) {
      const std::int64_t dx = x - std::int64_t{c.dest.Left}, dy = y - std::int64_t{c.dest.Top};
      const std::int64_t fromX = c.source.Left + dx, fromY = c.source.Top + dy;
      const bool inside = dx >= 0 && dy >= 0 && dx < width && dy < height && fromX >= 0 && fromY >= 0 &&
                          fromX < kSourceWidth && fromY < kSourceHeight;
      const TPixel want = inside ? Over(source.PixelAt(std::int32_t(fromX), std::int32_t(fromY)), kUnder) : kUnder;
      ASSERT_EQ(dest.PixelAt(x, y), want) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, BlendRectClipping,
    ::testing::Values(ClipCase{"Plain", Rect(0, 0, 3, 3), Rect(4, 2, 7, 5)},
                      ClipCase{"SourceLeftOfTheBitmap", Rect(0, 0, 4, 2), Rect(-2, 0, 2, 2)},
                      ClipCase{"SourceBelowTheBitmap", Rect(0, 0, 3, 4), Rect(0, 6, 3, 10)},
                      ClipCase{"DestOutside", Rect(-1, -1, 2, 2), Rect(0, 0, 3, 3)},
                      ClipCase{"DestBeyondRight", Rect(5, 4, 9, 8), Rect(0, 0, 4, 4)},
                      ClipCase{"WhollyOutside", Rect(0, 0, 3, 3), Rect(-3, 0, 0, 3)},
                      ClipCase{"SourceWiderThanDest", Rect(0, 0, 2, 2), Rect(0, 0, 5, 2)},
                      ClipCase{"DestWiderThanBoth", Rect(0, 0, 6, 5), Rect(3, 3, 10, 8)},
                      ClipCase{"ExtremeCoordinates", Rect(0, 0, 3, 3), Rect(INT32_MIN, 0, INT32_MIN + 3, 3)},
                      ClipCase{"EmptyRect", Rect(0, 0, 3, 3), Rect(3, 0, 3, 3)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace flipstrip
