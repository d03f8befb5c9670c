#include "platform/pixel_zoom.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace flipstrip {
namespace {

// Each pixel with an alpha of its own, which the copy keeps as it is.
TPixel Coord(std::int32_t x, std::int32_t y) { return TPixel(0x40 + 8 * x + y) << 24 | TColor(x) << 8 | TColor(y); }
const TPixel kUntouched = PixelOf(0x777777);

struct ZoomCase {
  std::string name;
  std::int32_t destWidth, destHeight;
  TRect source;
  int factor;
};

void PrintTo(const ZoomCase& c, std::ostream* out) { *out << c.name; }

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

// Every dest pixel is the source pixel whose block covers it, where that pixel is inside the source
// rectangle and the source bitmap; every other dest pixel is untouched.
TEST_P(Zoom, EveryPixelBecomesABlockOfItsOwnColourCutAtTheEdges) {
  const ZoomCase& c = GetParam();
  TBitmap source, dest;
  source.SetSize(6, 4);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 6; ++x) source.ScanLine(y)[x] = Coord(x, y);
  dest.SetSize(c.destWidth, c.destHeight);
  dest.Canvas().Brush.Color = 0x777777;
  dest.Canvas().FillRect(Rect(0, 0, c.destWidth, c.destHeight));

  CopyRectZoomed(dest, source, c.source, c.factor);
  for (std::int32_t y = 0; y < c.destHeight; ++y)
    for (std::int32_t x = 0; x < c.destWidth; ++x) {
      const std::int32_t fromX = x / c.factor, fromY = y / c.factor;
      const bool inside = fromX >= std::max(c.source.Left, 0) && fromX < std::min(c.source.Right, 6) &&
                          fromY >= std::max(c.source.Top, 0) && fromY < std::min(c.source.Bottom, 4);
      ASSERT_EQ(dest.PixelAt(x, y), inside ? Coord(fromX, fromY) : kUntouched) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Factors, Zoom,
    ::testing::Values(ZoomCase{"OneIsAPlainCopy", 8, 5, Rect(0, 0, 6, 4), 1},
                      ZoomCase{"TwoFitsWhole", 12, 8, Rect(0, 0, 6, 4), 2},
                      ZoomCase{"EightCutAtTheRightAndBottom", 30, 20, Rect(0, 0, 6, 4), 8},
                      ZoomCase{"ThreeCutInsideABlock", 10, 7, Rect(0, 0, 6, 4), 3},
                      // 8× on a screen of scale 2, in its device pixels.
                      ZoomCase{"SixteenCutInsideABlock", 90, 50, Rect(0, 0, 6, 4), 16},
                      ZoomCase{"PartOfTheSource", 24, 16, Rect(1, 1, 3, 3), 4},
                      ZoomCase{"SourceBeyondTheBitmap", 40, 40, Rect(-2, -1, 9, 9), 4},
                      ZoomCase{"SourceWhollyOutside", 16, 16, Rect(-3, 0, 0, 4), 2},
                      ZoomCase{"ExtremeRectangle", 16, 16, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 8}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace flipstrip
