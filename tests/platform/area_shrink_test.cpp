#include "platform/area_shrink.h"

#include <gtest/gtest.h>

#include <utility>

namespace flipstrip {
namespace {

TEST(FitWithin, KeepsWhatFitsAndShrinksTheRestKeepingItsShape) {
  struct Case {
    std::int32_t width, height;
    FittedSize fitted;
  };
  for (const Case& c : {Case{120, 29, {120, 29}}, Case{200, 200, {200, 200}}, Case{300, 120, {200, 80}},
                        Case{120, 300, {80, 200}}, Case{1000, 40, {200, 8}}, Case{32768, 2, {200, 1}},
                        Case{2, 32768, {1, 200}}})
    EXPECT_EQ(FitWithin(c.width, c.height, 200), c.fitted) << c.width << " x " << c.height;
}

TEST(ShrinkByAreaAverage, AveragesWhatEachPixelCoversWithOneRounding) {
  // 3 × 1 into 2 × 1: the middle pixel is shared half and half.
  TBitmap source, out;
  source.SetSize(3, 1);
  source.ScanLine(0)[0] = PixelOf(0x000000);
  source.ScanLine(0)[1] = PixelOf(0xFF0000);
  source.ScanLine(0)[2] = PixelOf(0x0000FF);
  ShrinkByAreaAverage(source, 2, 1, out);
  ASSERT_EQ(out.Width(), 2);
  EXPECT_EQ(out.PixelAt(0, 0), PixelOf(0x550000));  // (0 × 2 + 255) / 3, rounded
  EXPECT_EQ(out.PixelAt(1, 0), PixelOf(0x5500AA));  // (255 + 255 × 2) / 3 blue
}


TEST(ShrinkByAreaAverage, AveragesTheAlphaWithTheColoursSoTransparencyShrinksToTransparency) {
  // 4 × 1 into 2 × 1: a transparent pair stays transparent; an opaque red beside a transparent pixel
  // becomes red at half alpha, 0x80 premultiplied, given straight.
  TBitmap source, out;
  source.SetSize(4, 1);
  for (const auto& [x, pixel] : {std::pair{0, 0x00000000u}, {1, 0x00000000u}, {2, 0xFFFF0000u}, {3, 0x00000000u}})
    source.ScanLine(0)[x] = pixel;
  source.SetOpaque(false);
  ShrinkByAreaAverage(source, 2, 1, out);
  EXPECT_EQ(out.PixelAt(0, 0), 0x00000000u);
  EXPECT_EQ(out.PixelAt(1, 0), 0x80FF0000u);  // alpha 255 / 2, rounded
  EXPECT_FALSE(out.Opaque());

  source.ScanLine(0)[0] = source.ScanLine(0)[1] = source.ScanLine(0)[3] = PixelOf(clWhite);
  ShrinkByAreaAverage(source, 2, 1, out);
  EXPECT_TRUE(out.Opaque()) << "every pixel of the result is opaque";
}

}  // namespace
}  // namespace flipstrip
