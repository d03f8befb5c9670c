// The backdrop transparent pixels show: a plain colour, or a checkerboard of 8 × 8 squares anchored
// at the bitmap's top-left corner, the light square first, whatever part of it a fill covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backdrop.h"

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

}  // namespace
}  // namespace flipstrip::testing
