// What the drawing area shows tick by tick: whole expected sequences of cells, as a user sees them.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "tests/engine/layout_routes.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

// Stands for a black frame in expected sequences; DrawnCell also returns it after reporting a
// frame that is not uniform.
constexpr std::optional<int> kBlack = std::nullopt;

// The cell the last tick drew into the frame rectangle, or kBlack; fails when the frame is not one
// uniform cell.
std::optional<int> DrawnCell(const Rig& rig) {
  const TBitmap& shown = rig.GameBox.surface;
  const TPixel corner = shown.PixelAt(0, 0);
  // Every pixel of the frame rectangle must equal the top-left one, so a frame that is only partly
  // black fails here.
  for (std::int32_t y = 0; y < rig.state.SpriteHeight; ++y)
    for (std::int32_t x = 0; x < rig.state.SpriteWidth; ++x)
      if (shown.PixelAt(x, y) != corner) {
        ADD_FAILURE() << "frame not uniform at " << x << "," << y;
        return kBlack;
      }
  if (corner == PixelOf(clBlack)) return kBlack;
  // The low 24 bits minus cell 0's colour, divided by 0x010101: the decoding expects the cell
  // colours to step by 0x010101, so an offset of 0x020202 is cell 2.
  return int((corner & 0xFFFFFF) - Rig::CellColour(0)) / 0x010101;
}

// Names black cells "black" and joins everything with trailing spaces, so a sequence compares and
// prints as one string.
std::string Show(const std::vector<std::optional<int>>& cells) {
  std::string text;
  for (const auto& cell : cells) text += (cell ? std::to_string(*cell) : std::string("black")) + " ";
  return text;
}

// A change made between two ticks.
struct Change {
  // beforeTick is the index of the tick this change is made ahead of; delay is read only by
  // kDelay.
  int beforeTick;
  enum { kForward, kBackward, kDelay } what;
  std::string delay = "";
};

struct SequenceCase {
  std::string name;
  int cells;
  std::string delay;
  bool backward;
  std::vector<Change> changes;
  // The cell each tick draws, or kBlack.
  std::vector<std::optional<int>> expected;
  friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

// Every sequence, also under the default layout come to by each way there is.
class CellSequence : public ::testing::TestWithParam<std::tuple<SequenceCase, LayoutRoute>> {};

TEST_P(CellSequence, DrawsTheExpectedCells) {
  const SequenceCase& c = std::get<SequenceCase>(GetParam());
  Rig rig;
  // The route needs a few cells of room; the case's own strip then replaces the route's.
  rig.LoadStrip(std::max(c.cells, 3) * 10, 10, 10);
  TakeLayoutRoute(rig, std::get<LayoutRoute>(GetParam()));
  rig.LoadStrip(c.cells * 10, 10, 10);
  // 10 × 10 is typed but not applied here; StartOrStop takes it up.
  rig.EWidth.SetText("10");
  rig.EHeight.SetText("10");
  rig.Edit2.SetText(c.delay);
  rig.playback.SetRepeatDelay();
  if (c.backward) rig.playback.PlayBackward();
  rig.playback.StartOrStop();

  std::vector<std::optional<int>> drawn;
  for (int tick = 0; tick < int(c.expected.size()); ++tick) {
    // Changes are made in listed order just before their tick, so a change at 0 acts before the
    // first frame.
    for (const Change& change : c.changes) {
      if (change.beforeTick != tick) continue;
      if (change.what == Change::kForward) rig.playback.PlayForward();
      if (change.what == Change::kBackward) rig.playback.PlayBackward();
      if (change.what == Change::kDelay) {
        rig.Edit2.SetText(change.delay);
        rig.playback.SetRepeatDelay();
      }
    }
    rig.playback.Tick();
    drawn.push_back(DrawnCell(rig));
  }
  EXPECT_EQ(Show(drawn), Show(c.expected));
}

// A delay of n shows the cell reached by a wrap n more times: forward "2" gives 0 0 0 after 2, and
// backward gives 2 2 2 after 0; the first frame is not held. Turning round keeps the next place:
// switched before tick 2 of four cells, tick 2 still draws 2, then 1 and 0, and the wrap to 3 is
// held once. A delay lowered to "0" during a hold of 3 still leaves all three held frames after
// the wrapped 0.
INSTANTIATE_TEST_SUITE_P(
    Playback, CellSequence,
    ::testing::Combine(::testing::Values(
        SequenceCase{"ForwardCycles", 3, "0", false, {}, {0, 1, 2, 0, 1, 2, 0}},
        SequenceCase{"BackwardCycles", 3, "0", true, {}, {0, 2, 1, 0, 2, 1, 0}},
        SequenceCase{"ForwardHoldsCellZero", 3, "2", false, {}, {0, 1, 2, 0, 0, 0, 1, 2, 0, 0, 0, 1}},
        SequenceCase{"BackwardHoldsLastCell", 3, "2", true, {}, {0, 2, 2, 2, 1, 0, 2, 2, 2, 1, 0, 2}},
        SequenceCase{"NegativeDelayActsAsNone", 3, "-5", false, {}, {0, 1, 2, 0, 1, 2}},
        SequenceCase{"OneCellIsHeldAsWell", 1, "1", false, {}, {0, 0, 0, 0}},
        // Turning round keeps the place; the wrap it reaches then holds the last cell.
        SequenceCase{"SwitchedToBackwardMidPlay", 4, "1", false, {{2, Change::kBackward}},
                     {0, 1, 2, 1, 0, 3, 3, 2}},
        SequenceCase{"SwitchedToBackwardAtCellZero", 3, "2", false, {{0, Change::kBackward}},
                     {0, 2, 2, 2, 1, 0}},
        SequenceCase{"SwitchedBackToForward", 4, "0", true, {{2, Change::kForward}}, {0, 3, 2, 3, 0, 1}},
        // A hold in progress runs out with the old count; the new one holds from the next wrap.
        SequenceCase{"DelayChangedMidHold", 3, "3", false, {{4, Change::kDelay, "0"}},
                     {0, 1, 2, 0, 0, 0, 0, 1, 2, 0, 1}},
        SequenceCase{"DelayRaisedMidPlay", 3, "0", false, {{1, Change::kDelay, "1"}},
                     {0, 1, 2, 0, 0, 1, 2, 0, 0}}),
                       ::testing::Values(LayoutRoute::kUntouched, LayoutRoute::kRestoredToDefaults,
                                         LayoutRoute::kAllRowsOfOneRow)),
    [](const auto& info) {
      // Names read <case>_<route>, so a failure names both.
      return std::get<SequenceCase>(info.param).name + "_" + RouteName(std::get<LayoutRoute>(info.param));
    });

TEST(Tick, NoCellsForwardShowsTheStripsLeftPartOnEveryTick) {
  Rig rig;
  rig.LoadStrip(20, 29, 20);
  rig.playback.StartOrStop();  // width 29 on a 20-pixel strip: no whole cell
  ASSERT_EQ(rig.state.SpriteCount, 0);
  for (int tick = 0; tick < 3; ++tick) {
    rig.playback.Tick();
    // With no cells the forward index stays at 0, and each tick draws the strip's left 20 pixels
    // with black beyond them.
    EXPECT_EQ(rig.state.FrameIndex, 0);
    EXPECT_EQ(rig.GameBox.surface.PixelAt(19, 5), PixelOf(Rig::CellColour(0)));
    EXPECT_EQ(rig.GameBox.surface.PixelAt(20, 5), PixelOf(clBlack)) << "beyond the strip's right edge";
  }
}

TEST(Tick, NoCellsBackwardSettlesOnABlackFrame) {
  Rig rig;
  rig.LoadStrip(20, 29, 20);
  rig.playback.PlayBackward();
  rig.playback.StartOrStop();
  // The first backward tick still draws from index 0; only then does the index fall to −1 and stay
  // there, giving black frames.
  rig.playback.Tick();
  EXPECT_EQ(rig.GameBox.surface.PixelAt(0, 0), PixelOf(Rig::CellColour(0)));
  for (int tick = 0; tick < 3; ++tick) {
    rig.playback.Tick();
    EXPECT_EQ(rig.state.FrameIndex, -1);
    EXPECT_EQ(DrawnCell(rig), kBlack);
  }
}

TEST(Tick, CellBelowTheStripIsBlackBelowItsBottomEdge) {
  Rig rig;
  rig.LoadStrip(60, 10, 20);
  rig.EWidth.SetText("20");
  // A frame 20 wide by 29 high on a strip that ends after y 9: rows 0 to 9 come from the cell, and
  // rows 10 to 28 are black.
  rig.EHeight.SetText("29");
  rig.playback.StartOrStop();
  rig.playback.Tick();
  EXPECT_EQ(rig.GameBox.surface.PixelAt(5, 9), PixelOf(Rig::CellColour(0)));
  EXPECT_EQ(rig.GameBox.surface.PixelAt(5, 10), PixelOf(clBlack));
  EXPECT_EQ(rig.GameBox.surface.PixelAt(19, 28), PixelOf(clBlack));
}

TEST(Tick, ZeroSizeDrawsNothing) {
  for (const auto& [width, height] : {std::pair{"29", "0"}, std::pair{"0", "29"}}) {
    Rig rig;
    rig.LoadStrip(524, 29, 29);
    // The whole drawing area is checked against its background, not only the frame rectangle,
    // since a zero side gives that rectangle no area.
    rig.GameBox.PaintBackground();
    rig.EWidth.SetText(width);
    rig.EHeight.SetText(height);
    rig.playback.ApplySpriteSize();
    for (int tick = 0; tick < 3; ++tick) rig.playback.Tick();
    for (std::int32_t y = 0; y < FakeDrawingArea::kHeight; ++y)
      for (std::int32_t x = 0; x < FakeDrawingArea::kWidth; ++x)
        ASSERT_EQ(rig.GameBox.surface.PixelAt(x, y), PixelOf(FakeDrawingArea::kBackground))
            << width << " x " << height << " changed " << x << "," << y;
  }
}

TEST(Tick, NeverDrawsOutsideTheFrameRectangle) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  // The background is painted first, so the pixels just outside the 29 × 29 frame show whether the
  // tick drew past it.
  rig.GameBox.PaintBackground();
  rig.playback.StartOrStop();
  rig.playback.Tick();
  EXPECT_EQ(rig.GameBox.surface.PixelAt(28, 28), PixelOf(Rig::CellColour(0)));
  EXPECT_EQ(rig.GameBox.surface.PixelAt(29, 0), PixelOf(FakeDrawingArea::kBackground));
  EXPECT_EQ(rig.GameBox.surface.PixelAt(0, 29), PixelOf(FakeDrawingArea::kBackground));
}

TEST(Tick, FrameLargerThanTheAreaIsCutOff) {
  Rig rig;
  rig.LoadStrip(1000, 400, 500);
  rig.EWidth.SetText("500");
  rig.EHeight.SetText("400");
  rig.playback.StartOrStop();
  rig.playback.Tick();
  // The 500 × 400 frame is larger than the drawing area, yet the area's last pixel still shows
  // cell 0, so drawing is cut at the area's edge.
  EXPECT_EQ(rig.GameBox.surface.PixelAt(FakeDrawingArea::kWidth - 1, FakeDrawingArea::kHeight - 1),
            PixelOf(Rig::CellColour(0)));
}

}  // namespace
}  // namespace flipstrip::testing
