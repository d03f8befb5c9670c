// A data file's sheet through the tick: which frame each tick shows and for how long, for each of
// the tool's directions with ours on top, and what a trimmed, turned or padded frame draws.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sheet_cells.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

constexpr std::int32_t kSide = 4;

// Six frames side by side, frame f over cell f of the rig's strip, lasting 10 × (f + 1) ms; a tag
// of each direction over frames 1 to 3 or 1 to 4.
std::shared_ptr<const SheetData> SixFrames() {
  auto sheet = std::make_shared<SheetData>();
  for (std::int32_t f = 0; f < 6; ++f)
    sheet->frames.push_back({"f" + std::to_string(f), Rect(f * kSide, 0, (f + 1) * kSide, kSide), false,
                             Rect(0, 0, kSide, kSide), {kSide, kSide}, std::uint32_t(10 * (f + 1))});
  sheet->tags = {{"fwd", 1, 3, TagDirection::kForward},
                 {"rev", 1, 3, TagDirection::kReverse},
                 {"pp", 1, 4, TagDirection::kPingPong},
                 {"ppr", 1, 4, TagDirection::kPingPongReverse}};
  return sheet;
}

// A tick: the frame it drew (by its colour) and the timer's interval it set.
struct Shown {
  std::int32_t frame;
  std::uint32_t ms;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shown& s) { return out << s.frame << "/" << s.ms; }
};

struct SheetSequence {
  std::string name;
  std::optional<std::string> tag;
  bool backward = false;
  bool pingPong = false;
  std::int32_t delay = 0;
  bool fileDurations = true;
  std::vector<Shown> expected;
  friend void PrintTo(const SheetSequence& c, std::ostream* out) { *out << c.name; }
};

class SheetTicks : public ::testing::TestWithParam<SheetSequence> {};

TEST_P(SheetTicks, ShowTheToolsFramesForTheirDurations) {
  const SheetSequence& c = GetParam();
  Rig rig;
  rig.LoadStrip(6 * kSide, kSide, kSide);
  rig.state.PauseMs = 7;
  rig.playback.PlaySheet(SixFrames(), c.tag);
  rig.state.Step = c.backward ? -1 : 1;
  rig.state.PingPong = c.pingPong;
  rig.state.RepeatDelay = c.delay;
  rig.playback.SetFileDurations(c.fileDurations);
  std::vector<Shown> shown;
  for (std::size_t tick = 0; tick < c.expected.size(); ++tick) {
    rig.playback.Tick();
    const TColor colour = rig.GameBox.surface.PixelAt(0, 0) & 0xFFFFFF;
    shown.push_back({std::int32_t((colour - Rig::CellColour(0)) / 0x010101), rig.Timer_Game.Interval()});
  }
  EXPECT_EQ(shown, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SheetTicks,
    ::testing::Values(
        SheetSequence{"AllFrames", std::nullopt, false, false, 0, true,
                      {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}, {5, 60}, {0, 10}}},
        SheetSequence{"Forward", "fwd", false, false, 0, true, {{1, 20}, {2, 30}, {3, 40}, {1, 20}, {2, 30}}},
        SheetSequence{"Reverse", "rev", false, false, 0, true, {{3, 40}, {2, 30}, {1, 20}, {3, 40}, {2, 30}}},
        SheetSequence{"PingPong", "pp", false, false, 0, true,
                      {{1, 20}, {2, 30}, {3, 40}, {4, 50}, {3, 40}, {2, 30}, {1, 20}, {2, 30}}},
        SheetSequence{"PingPongReverse", "ppr", false, false, 0, true,
                      {{4, 50}, {3, 40}, {2, 30}, {1, 20}, {2, 30}, {3, 40}, {4, 50}, {3, 40}}},
        // Ours on top, as over a grid's cells: the tag's cycle is the cells played.
        SheetSequence{"ForwardPlayedBackward", "fwd", true, false, 0, true,
                      {{1, 20}, {3, 40}, {2, 30}, {1, 20}, {3, 40}}},
        SheetSequence{"ForwardHeld", "fwd", false, false, 2, true,
                      {{1, 20}, {2, 30}, {3, 40}, {1, 20}, {1, 20}, {1, 20}, {2, 30}, {3, 40}, {1, 20}}},
        SheetSequence{"ReverseHeldBackward", "rev", true, false, 1, true,
                      {{3, 40}, {1, 20}, {1, 20}, {2, 30}, {3, 40}, {1, 20}, {1, 20}}},
        SheetSequence{"PingPongTurnedAgain", "pp", false, true, 0, true,
                      {{1, 20}, {2, 30}, {3, 40}, {4, 50}, {3, 40}, {2, 30}, {3, 40}, {4, 50}, {3, 40}, {2, 30},
                       {1, 20}, {2, 30}}},
        SheetSequence{"PingPongReverseTurnedAgainHeld", "ppr", false, true, 1, true,
                      {{4, 50}, {3, 40}, {2, 30}, {1, 20}, {2, 30}, {3, 40}, {2, 30}, {1, 20}, {2, 30}, {3, 40},
                       {4, 50}, {4, 50}, {3, 40}}},
        // "Паузы из файла" off: every frame at the pause.
        SheetSequence{"AtThePause", "pp", false, false, 0, false,
                      {{1, 7}, {2, 7}, {3, 7}, {4, 7}, {3, 7}, {2, 7}, {1, 7}}}),
    [](const auto& info) { return info.param.name; });

TEST(SheetTicks, FramesWithoutDurationsShowForThePause) {
  Rig rig;
  rig.LoadStrip(6 * kSide, kSide, kSide);
  auto sheet = std::make_shared<SheetData>(*SixFrames());
  sheet->frames[2].durationMs.reset();
  rig.state.PauseMs = 7;
  rig.playback.PlaySheet(sheet, "fwd");
  std::vector<std::uint32_t> intervals;
  for (int tick = 0; tick < 4; ++tick) {
    rig.playback.Tick();
    intervals.push_back(rig.Timer_Game.Interval());
  }
  EXPECT_EQ(intervals, (std::vector<std::uint32_t>{20, 7, 40, 20}));
}

TEST(SheetTicks, ATagShowsItsCanvasSizeAndCountInTheFields) {
  Rig rig;
  rig.LoadStrip(6 * kSide, kSide, kSide);
  auto sheet = std::make_shared<SheetData>(*SixFrames());
  sheet->frames[5].canvas = {9, 3};  // only every frame's canvas is this wide
  rig.playback.PlaySheet(sheet, "pp");
  EXPECT_EQ(rig.EWidth.Text(), "4");
  EXPECT_EQ(rig.EHeight.Text(), "4");
  EXPECT_EQ(rig.Lkol.Text(), "6");
  rig.playback.PlaySheet(sheet, std::nullopt);
  EXPECT_EQ(rig.EWidth.Text(), "9");
  EXPECT_EQ(rig.Lkol.Text(), "6");
  EXPECT_EQ(rig.state.SpriteCount, 6);
  // A name no tag has plays every frame.
  rig.playback.PlaySheet(sheet, "gone");
  EXPECT_EQ(rig.state.Tag, std::nullopt);
  EXPECT_EQ(rig.state.SheetCycle, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
}

// Start with the fields still showing the canvas keeps the sheet; a typed size cuts a grid.
TEST(SheetTicks, StartKeepsTheSheetUntilAnotherSizeIsTyped) {
  Rig rig;
  rig.LoadStrip(6 * kSide, kSide, kSide);
  rig.playback.PlaySheet(SixFrames(), "rev");
  rig.playback.StartOrStop();
  EXPECT_NE(rig.state.Sheet, nullptr);
  EXPECT_EQ(rig.state.SpriteCount, 3);
  rig.playback.StartOrStop();
  rig.EWidth.SetText("8");
  rig.playback.StartOrStop();
  EXPECT_EQ(rig.state.Sheet, nullptr);
  EXPECT_EQ(rig.state.SpriteCount, 3) << "a grid of 8-wide cells over 24 pixels";
  EXPECT_EQ(rig.Lkol.Text(), "3");
  EXPECT_EQ(rig.state.SpriteWidth, 8);
}

TEST(SheetTicks, AClickPicksTheFrameUnderItAndStepsWalkTheAnimation) {
  Rig rig;
  rig.LoadStrip(6 * kSide, kSide, kSide);
  rig.playback.PlaySheet(SixFrames(), "ppr");  // 4 3 2 1 2 3
  EXPECT_TRUE(rig.playback.PickCellAt(2 * kSide + 1, 1));
  EXPECT_EQ(rig.state.FrameIndex, 2);
  EXPECT_EQ(rig.state.CellRect, Rect(2 * kSide, 0, 3 * kSide, kSide));
  EXPECT_FALSE(rig.playback.PickCellAt(5 * kSide + 1, 1)) << "frame 5 is not in the tag";
  rig.playback.StepWhileStopped(1);
  rig.playback.StepWhileStopped(1);
  EXPECT_EQ(rig.state.FrameIndex, 4);
  EXPECT_EQ(rig.state.CellRect, Rect(2 * kSide, 0, 3 * kSide, kSide));
  rig.playback.StepWhileStopped(-5);
  EXPECT_EQ(rig.state.FrameIndex, 5) << "wrapped at the start";
}

// A picture whose every pixel has a colour of its own.
TPixel At(std::int32_t x, std::int32_t y) { return PixelOf(0x100000 * TColor(x + 1) + 0x001000 * TColor(y + 1)); }

TEST(SheetTicks, TrimmedTurnedAndPaddedFramesDrawInPlace) {
  Rig rig;
  rig.state.StripBitmap.SetSize(8, 8);
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 8; ++x) rig.state.StripBitmap.ScanLine(y)[x] = At(x, y);
  rig.state.StripWidth = rig.state.StripHeight = 8;
  auto sheet = std::make_shared<SheetData>();
  // Trimmed: a 3 × 2 sprite at (1, 1) of a 5 × 4 canvas.
  sheet->frames.push_back({"trim", Rect(0, 0, 3, 2), false, Rect(1, 1, 4, 3), {5, 4}, 10});
  // Turned: stored 90° clockwise, 2 across and 3 down in the sheet.
  sheet->frames.push_back({"turn", Rect(4, 0, 6, 3), true, Rect(0, 0, 3, 2), {3, 2}, 10});
  // Padded: a 3 × 2 sprite in the middle of a 5 × 4 rectangle.
  sheet->frames.push_back({"pad", Rect(0, 3, 5, 7), false, Rect(0, 0, 3, 2), {3, 2}, 10});
  rig.playback.PlaySheet(sheet, std::nullopt);
  ASSERT_EQ(rig.state.SpriteWidth, 5);
  ASSERT_EQ(rig.state.SpriteHeight, 4);
  using Expected = TPixel (*)(std::int32_t, std::int32_t);
  const Expected expected[] = {
      [](std::int32_t x, std::int32_t y) { return x >= 1 && x < 4 && y >= 1 && y < 3 ? At(x - 1, y - 1) : PixelOf(clBlack); },
      [](std::int32_t x, std::int32_t y) { return x < 3 && y < 2 ? At(5 - y, x) : PixelOf(clBlack); },
      [](std::int32_t x, std::int32_t y) { return x < 3 && y < 2 ? At(1 + x, 4 + y) : PixelOf(clBlack); }};
  for (int frame = 0; frame < 3; ++frame) {
    rig.playback.Tick();
    for (std::int32_t y = 0; y < 4; ++y)
      for (std::int32_t x = 0; x < 5; ++x)
        EXPECT_EQ(rig.state.FrameBitmap.PixelAt(x, y), expected[frame](x, y))
            << sheet->frames[std::size_t(frame)].name << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace flipstrip::testing
