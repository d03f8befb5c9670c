// The backdrop transparent pixels show: a plain colour, or a checkerboard of 8 × 8 squares anchored
// at the bitmap's top-left corner, the light square first, whatever part of it a fill covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backdrop.h"
#include "tests/support/vector_levels.h"

namespace flipstrip::testing {
namespace {

constexpr TPixel kLight = 0xFFC0C0C0u;
constexpr TPixel kDark = 0xFF808080u;
constexpr TPixel kUntouched = 0xFF123456u;

// The bitmap as rows of letters: L light, D dark, W white, . untouched.
std::vector<std::string> Letters(const TBitmap& bitmap, int step) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < bitmap.Height(); y += step) {
    std::string row;
    for (std::int32_t x = 0; x < bitmap.Width(); x += step) {
      const TPixel pixel = bitmap.PixelAt(x, y);
      row += pixel == kLight ? 'L' : pixel == kDark ? 'D' : pixel == 0xFFFFFFFFu ? 'W' : pixel == kUntouched ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// A bitmap of the given size, every pixel kUntouched.
struct Untouched : TBitmap {
  Untouched(std::int32_t width, std::int32_t height) {
    SetSize(width, height);
    Canvas().Brush.Color = kUntouched & 0xFFFFFF;
    Canvas().FillRect(Rect(0, 0, width, height));
  }
};

TEST(Backdrop, TheCheckerboardStartsLightAtTheOriginInSquaresOfEight) {
  Untouched bitmap(32, 16);
  FillBackdrop(bitmap, Rect(0, 0, 32, 16), TBackdrop::Checker());
  // One letter per 4 pixels: each square is two letters wide and high.
  EXPECT_EQ(Letters(bitmap, 4), (std::vector<std::string>{"LLDDLLDD", "LLDDLLDD", "DDLLDDLL", "DDLLDDLL"}));
  EXPECT_EQ(bitmap.PixelAt(7, 7), kLight);
  EXPECT_EQ(bitmap.PixelAt(8, 7), kDark);
  EXPECT_EQ(bitmap.PixelAt(7, 8), kDark);
  EXPECT_EQ(bitmap.PixelAt(8, 8), kLight);
}

TEST(Backdrop, APartialFillKeepsTheSquaresWhereTheWholeBitmapHasThem) {
  Untouched bitmap(24, 24);
  FillBackdrop(bitmap, Rect(5, 3, 30, 13), TBackdrop::Checker());
  EXPECT_EQ(bitmap.PixelAt(4, 3), kUntouched);
  EXPECT_EQ(bitmap.PixelAt(5, 3), kLight);
  EXPECT_EQ(bitmap.PixelAt(8, 3), kDark);
  EXPECT_EQ(bitmap.PixelAt(16, 7), kLight);
  EXPECT_EQ(bitmap.PixelAt(5, 8), kDark);
  EXPECT_EQ(bitmap.PixelAt(23, 12), kDark);
  EXPECT_EQ(bitmap.PixelAt(23, 13), kUntouched);
  EXPECT_EQ(bitmap.PixelAt(5, 2), kUntouched);
}

TEST(Backdrop, APartOfAPictureFillsAsThatPartOfTheWholeWould) {
  // The bitmap holds the picture's pixels from (5, 3) on: the origin is up and left of it.
  Untouched part(16, 16);
  FillBackdrop(part, Rect(0, 0, 16, 16), TBackdrop::Checker(), -5, -3);
  Untouched whole(21, 19);
  FillBackdrop(whole, Rect(0, 0, 21, 19), TBackdrop::Checker());
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 16; ++x) ASSERT_EQ(part.PixelAt(x, y), whole.PixelAt(x + 5, y + 3)) << x << ", " << y;
}

// A repaint of a part of the strip view that starts inside an odd square: the part's first column
// lies 13 pixels into the picture, in its second square, which is dark in the top band.
TEST(Backdrop, APartStartingInsideAnOddSquareKeepsTheWholePicturesSquares) {
  Untouched part(21, 14);
  FillBackdrop(part, Rect(0, 0, 21, 14), TBackdrop::Checker(), -13, -3);
  EXPECT_EQ(part.PixelAt(0, 0), kDark);
  EXPECT_EQ(part.PixelAt(3, 0), kLight) << "the square from picture column 16 on";
  for (std::int32_t y = 0; y < 14; ++y)
    for (std::int32_t x = 0; x < 21; ++x)
      ASSERT_EQ(part.PixelAt(x, y), BackdropPixelAt(TBackdrop::Checker(), x + 13, y + 3)) << x << ", " << y;
}

TEST(Backdrop, AClearFillIsTransparentAndTheBitmapNoLongerOpaque) {
  Untouched bitmap(4, 4);
  ASSERT_TRUE(bitmap.Opaque());
  FillBackdrop(bitmap, Rect(1, 1, 3, 3), TBackdrop::Clear());
  EXPECT_EQ(bitmap.PixelAt(1, 1), 0u);
  EXPECT_EQ(bitmap.PixelAt(2, 2), 0u);
  EXPECT_EQ(bitmap.PixelAt(0, 0), kUntouched);
  EXPECT_FALSE(bitmap.Opaque());
  FillBackdrop(bitmap, Rect(0, 0, 4, 4), TBackdrop::Checker());
  EXPECT_TRUE(bitmap.Opaque()) << "a whole opaque fill";
}

TEST(Backdrop, AColourFillsLikeTheBrushAndLeavesTheBrushAsItWas) {
  Untouched bitmap(4, 4);
  bitmap.Canvas().Brush.Color = 0x010203;
  FillBackdrop(bitmap, Rect(-5, -5, 2, 9), TBackdrop::Colour(0xFFFFFF));
  EXPECT_EQ(Letters(bitmap, 1), (std::vector<std::string>{"WW..", "WW..", "WW..", "WW.."}));
  EXPECT_EQ(bitmap.Canvas().Brush.Color, 0x010203u);
}

TEST(Backdrop, ExtremeRectanglesFillOnlyWhatLiesInside) {
  Untouched bitmap(16, 16);
  FillBackdrop(bitmap, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), TBackdrop::Checker());
  EXPECT_EQ(Letters(bitmap, 8), (std::vector<std::string>{"LD", "DL"}));
  FillBackdrop(bitmap, Rect(20, 20, 10, 10), TBackdrop::Colour(0xFFFFFF));
  EXPECT_EQ(Letters(bitmap, 8), (std::vector<std::string>{"LD", "DL"})) << "an empty rectangle fills nothing";
}

TEST(Backdrop, APixelOfTheCheckerboardIsAsTheFillDrawsIt) {
  EXPECT_EQ(BackdropPixelAt(TBackdrop::Checker(), 0, 0), kLight);
  EXPECT_EQ(BackdropPixelAt(TBackdrop::Checker(), -1, 0), kDark) << "the square left of the origin";
  EXPECT_EQ(BackdropPixelAt(TBackdrop::Checker(), -1, -1), kLight);
  EXPECT_EQ(BackdropPixelAt(TBackdrop::Colour(0xFF00FF), 99, 99), 0xFFFF00FFu);
}

// A source of varied straight pixels: opaque, transparent and translucent ones.
struct VariedSource : TBitmap {
  VariedSource(std::int32_t width, std::int32_t height, bool opaque) {
    SetSize(width, height);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t alpha = opaque ? 0xFF : std::uint32_t(x * 7 + y * 3) % 3 == 0 ? 0 : (x * 5 + y) % 256;
        const std::uint32_t grey = std::uint32_t(x + 2 * y) % 256;
        ScanLine(y)[x] = alpha << 24 | grey << 16 | (grey / 2) << 8 | grey / 3;
      }
    SetOpaque(opaque);
  }
};

struct DrawCase {
  const char* name;
  TRect area, dest, source;
  bool opaqueSource;
};

TEST(Backdrop, DrawingOverItIsFillingItThenBlendingOverIt) {
  // 300 wide: a band of rows holds 13 of them, so 40 rows take several bands.
  const DrawCase cases[] = {
      {"TheWholeFrame", Rect(0, 0, 300, 40), Rect(0, 0, 300, 40), Rect(0, 0, 300, 40), false},
      {"ACellPartlyBeyondTheSource", Rect(0, 0, 300, 40), Rect(0, 0, 300, 40), Rect(150, 20, 450, 60), false},
      {"ACellInsideTheArea", Rect(0, 0, 300, 40), Rect(13, 5, 250, 37), Rect(2, 3, 239, 35), false},
      {"ADestBeyondTheArea", Rect(10, 12, 200, 30), Rect(-5, 0, 310, 45), Rect(0, 0, 315, 45), false},
      {"NoArea", Rect(5, 5, 5, 40), Rect(0, 0, 300, 40), Rect(0, 0, 300, 40), false},
      {"ExtremeRectangles", Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rect(INT32_MIN, 3, INT32_MAX, INT32_MAX),
       Rect(0, 0, INT32_MAX, INT32_MAX), false},
      {"AnOpaqueSourceCoveringTheArea", Rect(0, 0, 300, 40), Rect(0, 0, 300, 40), Rect(10, 0, 310, 40), true},
      {"AnOpaqueSourceLeavingSomeOfTheArea", Rect(0, 0, 300, 40), Rect(0, 0, 300, 40), Rect(100, 30, 400, 70), true},
  };
  testing::AtEveryVectorLevel([&] {
  for (const TBackdrop backdrop : {TBackdrop::Colour(clBlack), TBackdrop::Checker(), TBackdrop::Colour(0xFF00FF),
                                   TBackdrop::Clear()})
    for (const DrawCase& c : cases) {
      SCOPED_TRACE(c.name);
      const VariedSource source(320, 50, c.opaqueSource);
      Untouched drawn(300, 40), expected(300, 40);
      DrawOverBackdrop(drawn, c.area, backdrop, c.dest, source, c.source);
      FillBackdrop(expected, c.area, backdrop);
      expected.Canvas().BlendRect(c.dest, source.Canvas(), c.source);
      for (std::int32_t y = 0; y < 40; ++y)
        for (std::int32_t x = 0; x < 300; ++x)
          ASSERT_EQ(drawn.PixelAt(x, y), expected.PixelAt(x, y)) << "at " << x << ", " << y;
      EXPECT_EQ(drawn.Opaque(), expected.Opaque());
    }
  });
}

// The premultiplied pixel of the colour c at alpha a, as the PNG reader used to keep it, over the
// opaque pixel d, as it used to be drawn: in each channel round(c·a / 255) + round(d·(255 − a) / 255).
TPixel OverAsPremultiplied(TPixel straight, TPixel under) {
  const auto rounded = [](std::uint32_t n) { return (2 * n + 255) / 510; };
  const std::uint32_t alpha = straight >> 24;
  TPixel out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= (rounded((straight >> shift & 0xFF) * alpha) + rounded((under >> shift & 0xFF) * (255 - alpha))) << shift;
  return out;
}

// Every colour at every alpha (a column to each colour, a row to each alpha, the channels apart) shows
// over black, white and the checkerboard exactly as its premultiplied pixel did: in a frame the tick
// draws, and in the strip view, which fills a backdrop and blends the picture over it. Over nothing
// the frame holds the picture's own pixels.
TEST(Backdrop, AStraightPictureShowsExactlyAsItsPremultipliedPixelsDid) {
  TBitmap picture;
  picture.SetSize(256, 256);
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
    for (std::uint32_t c = 0; c < 256; ++c)
      picture.ScanLine(std::int32_t(alpha))[c] = alpha << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
  picture.SetOpaque(false);
  const TRect whole = Rect(0, 0, 256, 256);
  testing::AtEveryVectorLevel([&] {
    for (const TBackdrop backdrop : {TBackdrop::Colour(clBlack), TBackdrop::Colour(clWhite), TBackdrop::Checker()}) {
      TBitmap frame, view;
      frame.SetSize(256, 256);
      DrawOverBackdrop(frame, whole, backdrop, whole, picture, whole);
      view.SetSize(256, 256);
      FillBackdrop(view, whole, backdrop);
      view.Canvas().BlendRect(whole, picture.Canvas(), whole);
      for (std::int32_t y = 0; y < 256; ++y)
        for (std::int32_t x = 0; x < 256; ++x) {
          const TPixel want = OverAsPremultiplied(picture.PixelAt(x, y), BackdropPixelAt(backdrop, x, y));
          ASSERT_EQ(frame.PixelAt(x, y), want) << "colour " << x << " at alpha " << y;
          ASSERT_EQ(view.PixelAt(x, y), want) << "colour " << x << " at alpha " << y;
        }
      EXPECT_TRUE(frame.Opaque());
    }
    TBitmap clear;
    clear.SetSize(256, 256);
    DrawOverBackdrop(clear, whole, TBackdrop::Clear(), whole, picture, whole);
    for (std::int32_t y = 0; y < 256; ++y)
      for (std::int32_t x = 0; x < 256; ++x) ASSERT_EQ(clear.PixelAt(x, y), picture.PixelAt(x, y)) << x << ", " << y;
    EXPECT_FALSE(clear.Opaque());
  });
}

}  // namespace
}  // namespace flipstrip::testing
