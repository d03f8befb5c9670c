// GIF files as giflib's own decoder reads them back, composited as a browser shows them.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "app/export/animation_file.h"
#include "shown_animation.h"
#include "tests/support/picture_checks.h"

namespace flipstrip {
namespace {

using testing::MakeAnimation;
using testing::ShowGif;
using testing::ShownAnimation;
using testing::ShownAt;

// 256 colours told apart by their red.
TPixel Colour(int k) { return 0xFF000000u | TPixel(k) << 16 | TPixel(255 - k) << 8 | TPixel(k * 7 & 0xFF); }

class GifFile : public ::testing::Test {
 protected:
  std::string Write(const Animation& animation) {
    const std::string path = (folder_.Path() / "out.gif").string();
    WriteAnimationFile(path, animation);
    return path;
  }

  testing::ScratchFolder folder_{"gif-file"};
};

TEST_F(GifFile, OpaqueFramesShowExactlyWithCarriedDelaysInALoop) {
  const auto pixel = [](int f, int x, int y) { return Colour((f * 61 + x * 13 + y * 7) % 256); };
  const ShownAnimation shown = ShowGif(Write(MakeAnimation(16, 16, false, {33, 33, 33, 100}, pixel)));

  ASSERT_EQ(shown.frames.size(), 4u);
  EXPECT_EQ(shown.width, 16);
  EXPECT_EQ(shown.height, 16);
  EXPECT_EQ(shown.delays, (std::vector<std::uint32_t>{3, 4, 3, 10}));
  EXPECT_TRUE(shown.loopsForever);
  EXPECT_TRUE(shown.onePalette);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(ShownAt(shown, f, x, y), pixel(f, x, y)) << f << ": " << x << "," << y;
}

struct ColourCountCase {
  const char* name;
  bool transparent;
  int colours;      // opaque colours, told apart by red and green
  bool exact;       // else quantized: close
  friend void PrintTo(const ColourCountCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class GifColourCount : public GifFile, public ::testing::WithParamInterface<ColourCountCase> {};

// Two frames of 32 × 32 whose pixels run through the colours, in a different order in each; in a
// transparent animation the last pixel of every row is transparent.
TEST_P(GifColourCount, OnePaletteExactUpTo256IndicesQuantizedBeyond) {
  const ColourCountCase& row = GetParam();
  const auto colour = [](int k) { return 0xFF000000u | TPixel(k % 32 * 8) << 16 | TPixel(k / 32 * 8) << 8 | 0x40; };
  const auto pixel = [&](int f, int x, int y) -> TPixel {
    if (row.transparent && x == 31) return 0;
    return colour(((f == 0 ? y * 31 + x : 1023 - y * 31 - x) % row.colours));
  };
  const ShownAnimation shown = ShowGif(Write(MakeAnimation(32, 32, row.transparent, {100, 100}, pixel)));

  ASSERT_EQ(shown.frames.size(), 2u);
  EXPECT_TRUE(shown.onePalette);
  EXPECT_LE(shown.paletteSize, 256);
  int worst = 0, total = 0, compared = 0;
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const TPixel expected = pixel(f, x, y);
        const TPixel seen = ShownAt(shown, f, x, y);
        if (expected == 0 || row.exact)
          ASSERT_EQ(seen, expected) << f << ": " << x << "," << y;
        else {
          const int distance = testing::ChannelDistance(seen, expected);
          worst = std::max(worst, distance);
          total += distance;
          ++compared;
        }
      }
  // giflib's median cut, on 5 bits a channel, maps this grid of colours 8 apart within 42 of each
  // and about 12 on average; a wrong index or channel would be off by far more.
  EXPECT_LE(worst, 48);
  EXPECT_LE(total, 16 * std::max(compared, 1));
}

INSTANTIATE_TEST_SUITE_P(Colours, GifColourCount,
                         ::testing::Values(ColourCountCase{"opaque_256_exact", false, 256, true},
                                           ColourCountCase{"transparent_255_exact", true, 255, true},
                                           ColourCountCase{"opaque_257_quantized", false, 257, false},
                                           ColourCountCase{"transparent_256_quantized", true, 256, false},
                                           ColourCountCase{"opaque_1024_quantized", false, 1024, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a transparent animation's pixels show as: under alpha 128 nothing, from 128 on their own
// colour, opaque.
struct TransparencyRow {
  TPixel pixel;
  TPixel shown;
};
constexpr TransparencyRow kTransparency[] = {
    {0x00000000, 0x00000000}, {0x01FFFFFF, 0x00000000}, {0x7FFF0000, 0x00000000}, {0x80804000, 0xFF804000},
    {0xC0804000, 0xFF804000}, {0xFE800000, 0xFF800000}, {0xFF123456, 0xFF123456},
};
constexpr int kTransparencyRows = int(std::size(kTransparency));

TEST_F(GifFile, TransparentPixelsShowNothingEvenWhereTheFrameBeforeWasOpaque) {
  // Opaque green, then the table's pixels along a row, then opaque green again.
  const auto pixel = [](int f, int x, int) { return f == 1 ? kTransparency[x].pixel : 0xFF00FF00u; };
  const ShownAnimation shown = ShowGif(Write(MakeAnimation(kTransparencyRows, 2, true, {30, 30, 30}, pixel)));

  ASSERT_EQ(shown.frames.size(), 3u);
  EXPECT_EQ(shown.delays, (std::vector<std::uint32_t>{3, 3, 3}));
  for (int x = 0; x < kTransparencyRows; ++x)
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(ShownAt(shown, 0, x, y), 0xFF00FF00u);
      EXPECT_EQ(ShownAt(shown, 1, x, y), kTransparency[x].shown) << testing::HexPixel(kTransparency[x].pixel);
      EXPECT_EQ(ShownAt(shown, 2, x, y), 0xFF00FF00u);
    }
}

// Beyond 256 colours the quantizer picks them; pixels of alpha 1 to 127 must still show nothing and
// those of 128 to 254 their own colour, opaque, each checked where it is.
TEST_F(GifFile, QuantizedTranslucentPixelsShowNothingUnderHalfAlphaAndTheirColourFromIt) {
  const auto pixel = [](int f, int x, int y) -> TPixel {
    const TPixel alpha = TPixel((x * 7 + y * 3 + f) % 255 + 1);  // 1 to 255
    return alpha << 24 | TPixel(x * 8) << 16 | TPixel(y * 8) << 8 | TPixel(f * 100 + 20);
  };
  const ShownAnimation shown = ShowGif(Write(MakeAnimation(32, 32, true, {50, 50}, pixel)));

  ASSERT_EQ(shown.frames.size(), 2u);
  int worst = 0;
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const TPixel drawn = pixel(f, x, y), seen = ShownAt(shown, f, x, y);
        if (drawn >> 24 < 0x80) {
          ASSERT_EQ(seen, 0u) << f << ": " << x << "," << y << " " << testing::HexPixel(drawn);
        } else {
          ASSERT_EQ(seen >> 24, 0xFFu) << f << ": " << x << "," << y;
          worst = std::max(worst, testing::ChannelDistance(seen, drawn | 0xFF000000u));
        }
      }
  // Their own colour within what the quantizer keeps of it (this spread of colours, within 49): taken
  // as premultiplied, a pixel of alpha 128 would be off by half its channels, up to 127.
  EXPECT_LE(worst, 64);
}

// A small square moving over a still background, and a frame where it leaves holes: every frame
// shows exactly its pixels, and each image after the first covers only what changed.
TEST_F(GifFile, EachFrameIsTheRectangleThatChangedShowingExactlyItsPixels) {
  const auto pixel = [](int f, int x, int y) -> TPixel {
    if (x >= 4 + f * 3 && x < 8 + f * 3 && y >= 10 && y < 14) return f == 2 && x % 2 == 0 ? 0u : Colour(200 + f);
    return y < 3 ? 0u : Colour((x / 4 + y / 4) % 3);
  };
  for (const int zoom : {1, 3}) {
    const ShownAnimation shown = ShowGif(Write(MakeAnimation(24, 20, true, {40, 40, 40, 40}, pixel, zoom)));
    ASSERT_EQ(shown.frames.size(), 4u);
    for (int f = 0; f < 4; ++f)
      for (int y = 0; y < 20 * zoom; ++y)
        for (int x = 0; x < 24 * zoom; ++x) {
          const TPixel drawn = pixel(f, x / zoom, y / zoom);
          ASSERT_EQ(ShownAt(shown, std::size_t(f), x, y), drawn >> 24 ? drawn : 0u) << zoom << "x, " << f << ": "
                                                                                    << x << "," << y;
        }
    EXPECT_EQ(shown.areas[0], Rect(0, 0, 24 * zoom, 20 * zoom));
    for (std::size_t image = 1; image < shown.areas.size(); ++image) {
      // The square moves 3 to the right: its old and new places, 7 × 4, and where the frame after
      // has holes, which this image's disposal clears: at most 10 across.
      EXPECT_LE(shown.areas[image].Width(), 10 * zoom) << zoom << "x, image " << image;
      EXPECT_LE(shown.areas[image].Height(), 4 * zoom) << zoom << "x, image " << image;
    }
  }
}

TEST_F(GifFile, AFrameLongerThanAGifFrameHoldsIsRepeated) {
  const auto pixel = [](int f, int x, int y) { return Colour(f * 4 + x + y * 2); };
  const ShownAnimation shown = ShowGif(Write(MakeAnimation(2, 2, false, {700000, 30}, pixel)));
  ASSERT_EQ(shown.frames.size(), 3u);
  EXPECT_EQ(shown.delays, (std::vector<std::uint32_t>{35000, 35000, 3}));
  EXPECT_EQ(shown.frames[0], shown.frames[1]);
  EXPECT_EQ(ShownAt(shown, 1, 1, 1), Colour(3));
  EXPECT_EQ(ShownAt(shown, 2, 1, 1), Colour(7));
}

// Rows of one frame (width, height, zoom) that a GIF cannot hold, and what is said of each.
TEST_F(GifFile, FramesWiderOrHigherThanAGifHoldsAreRefusedLeavingNothing) {
  const std::tuple<std::int32_t, std::int32_t, int, const char*> rows[] = {
      {65536, 1, 1, "A GIF cannot hold frames of 65536x1 pixels"},
      {8192, 1, 8, "A GIF cannot hold frames of 65536x8 pixels"},  // zoomed
      {1, 13108, 5, "A GIF cannot hold frames of 5x65540 pixels"},
  };
  for (const auto& [width, height, zoom, message] : rows) {
    const Animation animation =
        MakeAnimation(width, height, false, {100}, [](int, int, int) { return 0xFF000000u; }, zoom);
    try {
      Write(animation);
      ADD_FAILURE() << message << ": written";
    } catch (const EExportError& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
  EXPECT_TRUE(testing::FilesIn(folder_.Path()).empty());
}

}  // namespace
}  // namespace flipstrip
