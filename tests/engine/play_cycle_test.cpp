// The cycle as one rule: what the tick draws, tick after tick, against the steady cycle the engine
// states for the same cells and settings, and ping-pong's turns as a user sees them.
#include "engine/play_cycle.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

// The cell a tick drew, by where its rectangle lies in a strip of cellWidth-wide cells, one row of
// rowHeight.
struct DrawnCell {
  // Column and row are worked back from the drawn rectangle's top-left corner: the margin is taken
  // off and the rest divided by the pitch (cell plus gap). With margin 2 and pitch 7, a Left of 16
  // gives column 2.
  std::int32_t column, row;
  std::uint32_t intervalMs;  // the timer's interval after the tick
  // The defaulted equality compares all three fields, so the right cell at the wrong interval
  // still counts as a mismatch.
  friend bool operator==(const DrawnCell&, const DrawnCell&) = default;
  // Lets gtest print a cell as "column,row@interval" when a comparison fails.
  friend void PrintTo(const DrawnCell& c, std::ostream* out) {
    *out << c.column << "," << c.row << "@" << c.intervalMs;
  }
};

// Runs the given number of ticks and, after each one, records the cell the tick left in CellRect
// and the interval the timer then holds, which is the time that tick set.
std::vector<DrawnCell> Ticked(Rig& rig, int ticks, std::int32_t pitchX, std::int32_t pitchY, const SheetSpacing& spacing) {
  std::vector<DrawnCell> drawn;
  for (int tick = 0; tick < ticks; ++tick) {
    rig.playback.Tick();
    const TRect& cell = rig.state.CellRect;
    // Integer division here, so any offset inside a cell truncates to that cell's column and row.
    drawn.push_back({(cell.Left - spacing.MarginLeft) / pitchX, (cell.Top - spacing.MarginTop) / pitchY,
                     rig.Timer_Game.Interval()});
  }
  return drawn;
}

// The steady cycle one tick at a time, as a run of ticks would draw it.
std::vector<DrawnCell> TickByTick(const std::vector<CycleFrame>& cycle, const CellSource& cells, std::int32_t pitchX,
                                  std::int32_t pitchY, const SheetSpacing& spacing) {
  // Each frame is spread into the ticks that would show it: one tick per interval started before
  // its duration ends.
  std::vector<DrawnCell> ticks;
  for (const CycleFrame& frame : cycle) {
    const TRect cell = cells.Cell(frame.cell);
    // The interval is the cell's own tick length, so a frame held for 120 ms at 40 ms a tick comes
    // out as three equal ticks of that cell.
    const std::uint32_t interval = cells.DurationMs(frame.cell);
    // A duration that is not a multiple of the interval rounds up: 100 ms at 40 ms gives ticks at
    // 0, 40 and 80. A zero duration adds no tick.
    for (std::uint64_t ms = 0; ms < frame.durationMs; ms += interval)
      ticks.push_back({(cell.Left - spacing.MarginLeft) / pitchX, (cell.Top - spacing.MarginTop) / pitchY, interval});
  }
  return ticks;
}

struct CycleCase {
  std::string name;
  // The sheet's size in cells; the cell itself is always kCell square.
  int columns, rows;  // of the sheet
  SheetSpacing spacing;
  // Applied after the spacing and sizes and before Start, so it takes effect from the first tick.
  std::function<void(Rig&)> settings;  // made as the window's commands make them
  friend void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }
};

constexpr std::int32_t kCell = 6;

class TickAndCycle : public ::testing::TestWithParam<CycleCase> {};

// Once past the first cycle after Start, the tick draws the steady cycle again and again.
TEST_P(TickAndCycle, TheTickRepeatsTheSteadyCycle) {
  const CycleCase& c = GetParam();
  Rig rig;
  const SheetSpacing& s = c.spacing;
  // Each column and row takes a cell plus its gap, so the sheet also holds a trailing gap. Five
  // plain columns make 5 × 6 = 30 pixels.
  rig.LoadSheet(s.MarginLeft + c.columns * (kCell + s.GapX), s.MarginTop + c.rows * (kCell + s.GapY), kCell, kCell, s);
  rig.playback.SetSpacing(s);
  rig.EWidth.SetText(std::to_string(kCell));
  rig.EHeight.SetText(std::to_string(kCell));
  c.settings(rig);
  rig.playback.StartOrStop();

  // The expected cycle is stated by the engine from the state as it is after Start, with the same
  // cells and settings the ticks use.
  const std::vector<CycleFrame> cycle = SteadyCycle(CellsOf(rig.state), rig.state.Settings());
  ASSERT_FALSE(cycle.empty());
  std::vector<DrawnCell> expected = TickByTick(cycle, CellsOf(rig.state), kCell + s.GapX, kCell + s.GapY, s);
  // The number of ticks in one steady cycle.
  const std::size_t length = expected.size();
  expected.insert(expected.end(), expected.begin(), expected.end());
  // Enough ticks that, from the largest offset tried, the whole expected run still lies inside
  // what was ticked.
  const std::vector<DrawnCell> ticked =
      Ticked(rig, int(4 * length + 2 * rig.state.SpriteCount), kCell + s.GapX, kCell + s.GapY, s);

  // The first cycle after Start is not held and may begin anywhere up to a whole pass in.
  const std::size_t lead = length + std::size_t(rig.state.SpriteCount);
  // Every starting offset from 0 through lead inclusive is tried; the loop stops at the first
  // match.
  bool found = false;
  for (std::size_t offset = 0; offset <= lead && !found; ++offset)
    found = std::equal(expected.begin(), expected.end(), ticked.begin() + std::ptrdiff_t(offset));
  EXPECT_TRUE(found) << ::testing::PrintToString(ticked) << "\n  steady: " << ::testing::PrintToString(expected);
}

// No command at all: the rig starts playing forward, with no hold.
const auto kForward = [](Rig&) {};
// Types the delay into Edit2 and applies it, then runs the extra commands. Those commands
// therefore act on a rig whose delay is already set.
const auto Held = [](const char* delay, std::function<void(Rig&)> more = {}) {
  return [=](Rig& rig) {
    rig.Edit2.SetText(delay);
    rig.playback.SetRepeatDelay();
    if (more) more(rig);
  };
};
// These cases change only the direction and ping-pong.
const auto kBackward = [](Rig& rig) { rig.playback.PlayBackward(); };
const auto kPingPong = [](Rig& rig) { rig.playback.SetPingPong(true); };
const auto kPingPongBackward = [](Rig& rig) {
  rig.playback.SetPingPong(true);
  rig.playback.PlayBackward();
};

// Each case's name becomes the test's name. NegativeDelay feeds "-2" through the same command as
// the other delays. OneCellHeld and PingPongOneCell check a cycle of a single cell.
INSTANTIATE_TEST_SUITE_P(
    EveryDirectionHoldAndLayout, TickAndCycle,
    ::testing::Values(
        CycleCase{"Forward", 5, 1, {}, kForward}, CycleCase{"ForwardHeld", 5, 1, {}, Held("2")},
        CycleCase{"BackwardHeld", 5, 1, {}, Held("3", kBackward)}, CycleCase{"NegativeDelay", 4, 1, {}, Held("-2")},
        CycleCase{"OneCellHeld", 1, 1, {}, Held("2")}, CycleCase{"PingPong", 4, 1, {}, kPingPong},
        CycleCase{"PingPongHeld", 4, 1, {}, Held("2", kPingPong)},
        CycleCase{"PingPongBackwardHeld", 4, 1, {}, Held("2", kPingPongBackward)},
        CycleCase{"PingPongTwoCellsHeld", 2, 1, {}, Held("1", kPingPong)},
        CycleCase{"PingPongOneCell", 1, 1, {}, Held("1", kPingPong)},
        CycleCase{"SecondRowOfASpacedSheet", 4, 3, {2, 1, 1, 2},
                  Held("1", [](Rig& rig) { rig.state.Layout.Row = 1; })},
        CycleCase{"AllRowsBackwardHeld", 3, 3, {2, 1, 1, 2},
                  Held("2", [](Rig& rig) {
                    // All rows are switched on before the direction is turned.
                    rig.playback.SetAllRows(true);
                    rig.playback.PlayBackward();
                  })},
        CycleCase{"AllRowsPingPongHeld", 3, 2, {0, 0, 1, 1},
                  Held("1", [](Rig& rig) {
                    rig.playback.SetAllRows(true);
                    rig.playback.SetPingPong(true);
                  })}),
    [](const auto& info) { return info.param.name; });

// Ping-pong as the window shows it from Start: cells drawn tick after tick.
struct TurnCase {
  std::string name;
  // The strip has this many cells in one row. expected holds the cell index each tick draws.
  int cells;
  bool backward;
  std::vector<int> expected;
  friend void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }
};

class PingPong : public ::testing::TestWithParam<TurnCase> {};

// With a repeat delay of 2, the cell where a cycle begins shows for three ticks, but the first
// pass after Start shows it once. FourForward draws 0 once, runs 1 2 3 2 1, then holds 0, 0, 0.
// Backward begins at 0 and then holds 3 three times.
TEST_P(PingPong, TurnsAtTheEndsAndHoldsWhereACycleBegins) {
  const TurnCase& c = GetParam();
  Rig rig;
  rig.LoadStrip(c.cells * kCell, kCell, kCell);
  rig.EWidth.SetText(std::to_string(kCell));
  rig.Edit2.SetText("2");
  rig.playback.SetRepeatDelay();
  rig.playback.SetPingPong(true);
  if (c.backward) rig.playback.PlayBackward();
  rig.playback.StartOrStop();
  std::vector<int> drawn;
  for (std::size_t tick = 0; tick < c.expected.size(); ++tick) {
    rig.playback.Tick();
    // In one row with no margin, Left divided by the cell width is the cell's index.
    drawn.push_back(rig.state.CellRect.Left / kCell);
  }
  EXPECT_EQ(drawn, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RepeatDelayTwo, PingPong,
    ::testing::Values(TurnCase{"FourForward", 4, false, {0, 1, 2, 3, 2, 1, 0, 0, 0, 1, 2, 3, 2, 1, 0, 0, 0}},
                      TurnCase{"FourBackward", 4, true, {0, 3, 3, 3, 2, 1, 0, 1, 2, 3, 3, 3, 2, 1}},
                      TurnCase{"TwoForward", 2, false, {0, 1, 0, 0, 0, 1}},
                      TurnCase{"OneForward", 1, false, {0, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// Switched during play, ping-pong takes effect at the next advance, as the direction does.
TEST(PingPongSwitched, TakesEffectAtTheNextAdvance) {
  Rig rig;
  rig.LoadStrip(4 * kCell, kCell, kCell);
  rig.EWidth.SetText(std::to_string(kCell));
  rig.playback.StartOrStop();
  std::vector<int> drawn;
  const auto tick = [&] {
    rig.playback.Tick();
    drawn.push_back(rig.state.CellRect.Left / kCell);
  };
  // Two ticks forward draw cells 0 and 1 before ping-pong is switched on.
  tick();
  tick();
  rig.playback.SetPingPong(true);
  for (int i = 0; i < 6; ++i) tick();
  rig.playback.SetPingPong(false);
  for (int i = 0; i < 4; ++i) tick();
  // Ping-pong on at cell 1 carries on to 3, turns, and at 0 turns again: 2 3 2 1 0 1. Switched off
  // at 1 going forward, play runs on to 3 and wraps to 0.
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 0, 1}));
}

TEST(SteadyCycle, StatesEachFrameOnceWithTheHoldInItsFirst) {
  Rig rig;
  rig.LoadStrip(4 * kCell, kCell, kCell);
  rig.EWidth.SetText(std::to_string(kCell));
  // Cuts the 24-pixel strip into four 6-wide cells.
  rig.playback.ApplySpriteSize();
  rig.Edit1.SetText("40");
  rig.playback.SetPause();
  rig.Edit2.SetText("2");
  rig.playback.SetRepeatDelay();
  rig.playback.SetPingPong(true);
  // The cycle's first frame carries the hold: 40 ms × (1 + 2) = 120. Ping-pong lists each end cell
  // once, so a cycle of 4 cells has 6 frames, not 8.
  EXPECT_EQ(SteadyCycle(CellsOf(rig.state), rig.state.Settings()),
            (std::vector<CycleFrame>{{0, 120}, {1, 40}, {2, 40}, {3, 40}, {2, 40}, {1, 40}}));
  // Going backward, the cycle starts, and holds, at the last cell.
  rig.playback.PlayBackward();
  EXPECT_EQ(SteadyCycle(CellsOf(rig.state), rig.state.Settings()),
            (std::vector<CycleFrame>{{3, 120}, {2, 40}, {1, 40}, {0, 40}, {1, 40}, {2, 40}}));
  rig.playback.SetPingPong(false);
  EXPECT_EQ(SteadyCycle(CellsOf(rig.state), rig.state.Settings()),
            (std::vector<CycleFrame>{{3, 120}, {2, 40}, {1, 40}, {0, 40}}));
}

}  // namespace
}  // namespace flipstrip::testing
