// The tick over the artist's backdrop: the frame is filled with it, the cell goes over it, and the
// parts of a cell beyond the strip show it. Every pixel below is stated as drawn: a translucent
// pixel p over a backdrop pixel b is p + round(b · (255 − alpha) / 255) in each channel.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

// A strip of two 10 × 10 cells: cell 0 opaque, cell 1 half transparent, straight; premultiplied,
// 0x80402010.
constexpr TPixel kOpaque = 0xFF336699u;
constexpr TPixel kHalf = 0x80804020u;

void LoadTwoCells(Rig& rig) {
  rig.state.StripBitmap.SetSize(20, 10);
  for (std::int32_t y = 0; y < 10; ++y)
    for (std::int32_t x = 0; x < 20; ++x) rig.state.StripBitmap.ScanLine(y)[x] = x < 10 ? kOpaque : kHalf;
  rig.state.StripBitmap.SetOpaque(false);
  rig.state.StripWidth = 20;
  rig.state.StripHeight = 10;
}

// What the drawing area shows after a tick, at a few points: inside the strip in the checkerboard's
// light square (2, 2) and in its dark one (9, 2); below the strip's bottom in a dark (2, 11) and a
// light square (9, 11).
struct Drawn {
  TPixel light, dark, belowDark, belowLight;
  friend bool operator==(const Drawn&, const Drawn&) = default;
  friend void PrintTo(const Drawn& d, std::ostream* out) {
    *out << std::hex << d.light << " " << d.dark << " " << d.belowDark << " " << d.belowLight;
  }
};

Drawn DrawnBy(const Rig& rig) {
  const TBitmap& shown = rig.GameBox.surface;
  return {shown.PixelAt(2, 2), shown.PixelAt(9, 2), shown.PixelAt(2, 11), shown.PixelAt(9, 11)};
}

struct BackdropCase {
  std::string name;
  TBackdrop backdrop;
  Drawn opaqueCell;
  Drawn halfCell;
  friend void PrintTo(const BackdropCase& c, std::ostream* out) { *out << c.name; }
};

class TickOverBackdrop : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(TickOverBackdrop, PutsTheCellOverItAndShowsItBeyondTheStrip) {
  Rig rig;
  LoadTwoCells(rig);
  rig.state.Backdrop = GetParam().backdrop;
  rig.EWidth.SetText("10");
  rig.EHeight.SetText("12");  // two rows below the strip
  rig.playback.StartOrStop();
  rig.GameBox.PaintBackground();
  rig.playback.Tick();
  EXPECT_EQ(DrawnBy(rig), GetParam().opaqueCell) << "cell 0";
  rig.playback.Tick();
  EXPECT_EQ(DrawnBy(rig), GetParam().halfCell) << "cell 1";
  EXPECT_EQ(rig.GameBox.surface.PixelAt(10, 0), PixelOf(FakeDrawingArea::kBackground)) << "nothing beside the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Backdrops, TickOverBackdrop,
    ::testing::Values(
        BackdropCase{"Black", TBackdrop::Colour(clBlack), {kOpaque, kOpaque, 0xFF000000, 0xFF000000},
                     {0xFF402010, 0xFF402010, 0xFF000000, 0xFF000000}},
        BackdropCase{"Checkerboard", TBackdrop::Checker(), {kOpaque, kOpaque, 0xFF808080, 0xFFC0C0C0},
                     {0xFFA08070, 0xFF806050, 0xFF808080, 0xFFC0C0C0}},
        BackdropCase{"White", TBackdrop::Colour(0xFFFFFF), {kOpaque, kOpaque, 0xFFFFFFFF, 0xFFFFFFFF},
                     {0xFFBF9F8F, 0xFFBF9F8F, 0xFFFFFFFF, 0xFFFFFFFF}},
        BackdropCase{"Magenta", TBackdrop::Colour(0xFF00FF), {kOpaque, kOpaque, 0xFFFF00FF, 0xFFFF00FF},
                     {0xFFBF208F, 0xFFBF208F, 0xFFFF00FF, 0xFFFF00FF}},
        BackdropCase{"AChosenColour", TBackdrop::Colour(0x3A7BD5), {kOpaque, kOpaque, 0xFF3A7BD5, 0xFF3A7BD5},
                     {0xFF5D5D7A, 0xFF5D5D7A, 0xFF3A7BD5, 0xFF3A7BD5}},
        // What an exported animation keeps: the cell's own pixels, transparent beyond the strip.
        BackdropCase{"Clear", TBackdrop::Clear(), {kOpaque, kOpaque, 0, 0}, {kHalf, kHalf, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(TickOverBackdrop, AnOpaqueStripIsCopiedAsItIsOnEveryBackdrop) {
  for (const TBackdrop backdrop : {TBackdrop::Colour(clBlack), TBackdrop::Checker(), TBackdrop::Colour(0xFFFFFF)}) {
    Rig rig;
    rig.LoadStrip(58, 29, 29);
    rig.state.Backdrop = backdrop;
    rig.playback.StartOrStop();
    rig.playback.Tick();
    rig.playback.Tick();
    for (std::int32_t y = 0; y < 29; ++y)
      for (std::int32_t x = 0; x < 29; ++x)
        ASSERT_EQ(rig.GameBox.surface.PixelAt(x, y), PixelOf(Rig::CellColour(1))) << x << ", " << y;
  }
}

TEST(TickOverBackdrop, TheCheckerboardIsAnchoredAtTheFramesTopLeftAndZoomedWithIt) {
  Rig rig;
  LoadTwoCells(rig);
  rig.state.Backdrop = TBackdrop::Checker();
  rig.EWidth.SetText("10");
  rig.EHeight.SetText("20");
  rig.GameBox.zoom = 3;
  rig.playback.StartOrStop();
  rig.playback.Tick();
  // Below the strip, from y = 10 on: squares of 8 sprite pixels, 24 drawing-area pixels each way.
  const TBitmap& shown = rig.GameBox.surface;
  EXPECT_EQ(shown.PixelAt(0, 30), 0xFF808080u) << "sprite pixel (0, 10): the second band's first square";
  EXPECT_EQ(shown.PixelAt(23, 47), 0xFF808080u);
  EXPECT_EQ(shown.PixelAt(24, 47), 0xFFC0C0C0u) << "sprite pixel (8, 15)";
  EXPECT_EQ(shown.PixelAt(0, 48), 0xFFC0C0C0u) << "sprite pixel (0, 16): the third band";
}

}  // namespace
}  // namespace flipstrip::testing
