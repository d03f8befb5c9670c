// Playing a sheet of cells: whole sequences of the cells drawn for one row or all rows, with a
// margin and gaps and cells cut off at the edges; picking a cell, stepping while stopped, changing
// the layout, and the hostile values that must give black frames or no cells, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/exceptions.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

// The largest 32-bit value, used below as a margin, gap, row or pick coordinate that no cell can
// reach.
constexpr std::int32_t kMax = INT32_MAX;

// A colour of a LoadSheet strip by name: "r1c2" for a cell, "spacing", "black".
std::string ColourName(TPixel pixel) {
  // Only the low 24 bits are compared, so whatever the pixel holds above its colour does not
  // change the name.
  const TColor colour = pixel & 0xFFFFFF;
  if (colour == clBlack) return "black";
  // Black and the spacing colour are tried first, since their values would otherwise be decoded as
  // some cell.
  if (colour == Rig::kSpacingColour) return "spacing";
  // The rest is read as an offset from cell r0c0's colour, with the row above the low byte and the
  // column in it: an offset of 0x0102 gives "r1c2".
  const TColor cell = colour - Rig::SheetColour(0, 0);
  return "r" + std::to_string(cell >> 8) + "c" + std::to_string(cell & 0xFF);
}

// What the last frame shows: the name of its top-left colour, and "+black" when a part of it is
// black, as below the strip's bottom edge. Fails when the frame holds anything else.
std::string DrawnFrame(const Rig& rig) {
  const TBitmap& shown = rig.GameBox.surface;
  // The top-left pixel names the frame, and every other pixel must match it or be black.
  const TPixel corner = shown.PixelAt(0, 0);
  bool black = false;
  // Only the frame rectangle, SpriteWidth by SpriteHeight from the top-left, is scanned; pixels
  // outside it are ignored.
  for (std::int32_t y = 0; y < rig.state.SpriteHeight; ++y)
    for (std::int32_t x = 0; x < rig.state.SpriteWidth; ++x) {
      const TPixel pixel = shown.PixelAt(x, y);
      if (pixel == corner) continue;
      // A black pixel is allowed and only marks the frame "+black"; when the corner itself is
      // black, black pixels match it and the result is plain "black".
      if (pixel != PixelOf(clBlack)) {
        ADD_FAILURE() << "frame shows " << ColourName(pixel) << " at " << x << "," << y << " beside "
                      << ColourName(corner);
        // The scan stops at the first stray pixel, and "mixed" never matches an expected name, so
        // the sequence comparison fails as well.
        return "mixed";
      }
      black = true;
    }
  return ColourName(corner) + (black ? "+black" : "");
}

// Each name gets a trailing space, so a whole sequence compares as one string and a mismatch
// prints both sequences in full.
std::string Show(const std::vector<std::string>& frames) {
  std::string text;
  for (const std::string& frame : frames) text += frame + " ";
  return text;
}

// Cells of 10 × 10, applied while stopped.
void ApplyTenByTen(Rig& rig) {
  // The size is typed into the two edits and takes effect when ApplySpriteSize reads them; the
  // assertion ends this helper if that call reports failure.
  rig.EWidth.SetText("10");
  rig.EHeight.SetText("10");
  ASSERT_TRUE(rig.playback.ApplySpriteSize());
}

// One playback run on a loaded sheet: strip size, spacing, row mode, an optional pick, direction,
// delay text and the frame names expected from consecutive ticks.
struct SheetSequenceCase {
  std::string name;
  std::int32_t stripWidth, stripHeight;
  SheetSpacing spacing;
  bool allRows;
  std::optional<std::pair<std::int32_t, std::int32_t>> picked;  // a pixel picked before starting
  bool backward;
  std::string delay;
  std::vector<std::string> expected;
  // Prints only the case name, so a failing parameter is named instead of dumped.
  friend void PrintTo(const SheetSequenceCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class SheetSequence : public ::testing::TestWithParam<SheetSequenceCase> {};

TEST_P(SheetSequence, DrawsTheExpectedCells) {
  const SheetSequenceCase& c = GetParam();
  Rig rig;
  // The strip is drawn with the same spacing the playback is then given, so cell colours land
  // where the layout looks for them.
  rig.LoadSheet(c.stripWidth, c.stripHeight, 10, 10, c.spacing);
  rig.playback.SetSpacing(c.spacing);
  rig.playback.SetAllRows(c.allRows);
  rig.Edit2.SetText(c.delay);
  // SetRepeatDelay reads Edit2, so the text has to be set before the call.
  rig.playback.SetRepeatDelay();
  if (c.backward) rig.playback.PlayBackward();
  // The size is applied after spacing, row mode and direction, and before the pick, because a pick
  // before any applied size misses.
  ApplyTenByTen(rig);
  if (c.picked) {
    ASSERT_TRUE(rig.playback.PickCellAt(c.picked->first, c.picked->second));
  }
  // Starting plays from cell 0 of the chosen row, not from the picked cell, which is why every
  // sequence below opens on a c0 cell.
  rig.playback.StartOrStop();

  std::vector<std::string> drawn;
  // One tick per expected name, and each tick's frame is read straight after it.
  for (std::size_t tick = 0; tick < c.expected.size(); ++tick) {
    rig.playback.Tick();
    drawn.push_back(DrawnFrame(rig));
  }
  EXPECT_EQ(Show(drawn), Show(c.expected));
}

// A 3 × 2 grid of 10 × 10 cells, plain: 30 × 20. With a margin of 3 at the left and 5 at the top
// and gaps of 2 across and 4 down: 37 × 29, cells at x 3, 15, 27 and y 5, 19. Cut off at the edges:
// 43 × 36, a fourth column of 4 pixels (never counted) and a third row of 3 (counted).
const SheetSpacing kSpaced{3, 5, 2, 4};

// Backward play still starts on c0 and then wraps to the row's last cell: r1c0, r1c2, r1c1. A
// delay of n shows the cell reached by a wrap n more times: with "2" forward over all rows, r0c0
// appears three times after r1c2; with "1" backward, r1c2 appears twice after r0c0. The first
// frame is never held. In the last case the pick (30, 34) lies in column 2 (x 27 to 36) and row 2
// (y 33 to 42), of which only y 33 to 35 are on the strip, so each frame is black below.
INSTANTIATE_TEST_SUITE_P(
    Sheet, SheetSequence,
    ::testing::Values(
        SheetSequenceCase{"FirstRow", 30, 20, {}, false, std::nullopt, false, "0",
                          {"r0c0", "r0c1", "r0c2", "r0c0", "r0c1"}},
        SheetSequenceCase{"SecondRow", 30, 20, {}, false, std::pair{5, 15}, false, "0",
                          {"r1c0", "r1c1", "r1c2", "r1c0", "r1c1"}},
        SheetSequenceCase{"SecondRowBackward", 30, 20, {}, false, std::pair{25, 15}, true, "0",
                          {"r1c0", "r1c2", "r1c1", "r1c0", "r1c2"}},
        SheetSequenceCase{"AllRows", 30, 20, {}, true, std::nullopt, false, "0",
                          {"r0c0", "r0c1", "r0c2", "r1c0", "r1c1", "r1c2", "r0c0", "r0c1"}},
        SheetSequenceCase{"AllRowsBackward", 30, 20, {}, true, std::nullopt, true, "0",
                          {"r0c0", "r1c2", "r1c1", "r1c0", "r0c2", "r0c1", "r0c0", "r1c2"}},
        SheetSequenceCase{"AllRowsHoldCellZero", 30, 20, {}, true, std::nullopt, false, "2",
                          {"r0c0", "r0c1", "r0c2", "r1c0", "r1c1", "r1c2", "r0c0", "r0c0", "r0c0", "r0c1"}},
        SheetSequenceCase{"AllRowsBackwardHoldTheLastCell", 30, 20, {}, true, std::nullopt, true, "1",
                          {"r0c0", "r1c2", "r1c2", "r1c1", "r1c0", "r0c2", "r0c1", "r0c0", "r1c2", "r1c2"}},
        SheetSequenceCase{"OneRowHoldsItsFirstCell", 30, 20, {}, false, std::pair{15, 15}, false, "1",
                          {"r1c0", "r1c1", "r1c2", "r1c0", "r1c0", "r1c1"}},
        SheetSequenceCase{"MarginAndGapsFirstRow", 37, 29, kSpaced, false, std::nullopt, false, "0",
                          {"r0c0", "r0c1", "r0c2", "r0c0"}},
        SheetSequenceCase{"MarginAndGapsSecondRow", 37, 29, kSpaced, false, std::pair{20, 20}, false, "0",
                          {"r1c0", "r1c1", "r1c2", "r1c0"}},
        SheetSequenceCase{"MarginAndGapsAllRows", 37, 29, kSpaced, true, std::nullopt, false, "0",
                          {"r0c0", "r0c1", "r0c2", "r1c0", "r1c1", "r1c2", "r0c0"}},
        // With all rows, the row cut off at the bottom is left out while whole rows fit.
        SheetSequenceCase{"CutOffAtTheEdgesAllRows", 43, 36, kSpaced, true, std::nullopt, false, "0",
                          {"r0c0", "r0c1", "r0c2", "r1c0", "r1c1", "r1c2", "r0c0"}},
        SheetSequenceCase{"CutOffAtTheEdgesLastRow", 43, 36, kSpaced, false, std::pair{30, 34}, true, "0",
                          {"r2c0+black", "r2c2+black", "r2c1+black", "r2c0+black"}}),
    [](const auto& info) { return info.param.name; });

TEST(SheetLayout, ALayoutChangedUnderAnAppliedSizeCountsAgainAndStartsFromCellZero) {
  Rig rig;
  rig.LoadSheet(37, 29, 10, 10, kSpaced);
  ApplyTenByTen(rig);
  EXPECT_EQ(rig.Lkol.Text(), "3") << "without the margin, 37 / 10";
  // A place mid-cycle and a pending hold, so that each layout change below shows what it resets.
  rig.state.FrameIndex = 2;
  rig.state.DelayLeft = 1;

  // With a margin of 3 and gaps of 2 the columns start at 3, 15 and 27, still 3, and the rows at 5
  // and 19, still 2; the count is unchanged, yet FrameIndex returns to 0 because the spacing
  // changed.
  rig.playback.SetSpacing(kSpaced);
  EXPECT_EQ(rig.Lkol.Text(), "3");
  EXPECT_EQ(rig.state.Counted, (SheetCount{3, 2}));
  EXPECT_EQ(rig.state.FrameIndex, 0);
  EXPECT_EQ(rig.state.DelayLeft, 1) << "the hold is no part of the layout";

  rig.state.FrameIndex = 2;
  // All rows count 3 × 2 = 6 cells, and the caption shows that total instead of one row's 3.
  rig.playback.SetAllRows(true);
  EXPECT_EQ(rig.Lkol.Text(), "6");
  EXPECT_EQ(rig.state.SpriteCount, 6);
  EXPECT_EQ(rig.state.FrameIndex, 0);

  // Index 4 is past the one-row count of 3 but valid under all rows.
  rig.state.FrameIndex = 4;
  rig.playback.SetAllRows(true);  // no change
  rig.playback.SetSpacing(kSpaced);
  EXPECT_EQ(rig.state.FrameIndex, 4) << "only a changed layout starts again";

  rig.playback.SetAllRows(false);
  EXPECT_EQ(rig.Lkol.Text(), "3");
  EXPECT_EQ(rig.GameBox.frames, 0) << "a layout change draws nothing";
}

TEST(SheetLayout, WithoutAnAppliedSizeWaitsForTheNextApplyAndValuesBelowZeroAreZero) {
  Rig rig;
  // No size is applied here, so the layout changes below are stored but not counted.
  rig.LoadSheet(43, 36, 10, 10, kSpaced);
  rig.state.FrameIndex = 5;
  // Negative margin and gap values are stored as 0; the positive ones are kept as given.
  rig.playback.SetSpacing({-4, 5, 2, -1});
  rig.playback.SetAllRows(true);
  EXPECT_EQ(rig.state.Layout.Spacing, (SheetSpacing{0, 5, 2, 0}));
  EXPECT_EQ(rig.Lkol.Text(), "18") << "the caption the window started with";
  // SpriteCount stays 0 and FrameIndex stays 5: with no applied size there is no count to change
  // and no restart.
  EXPECT_EQ(rig.state.SpriteCount, 0);
  EXPECT_EQ(rig.state.FrameIndex, 5);

  ApplyTenByTen(rig);
  // 43 wide from 0, 12 apart: 3 columns (a fourth would end at 46); 36 high from 5, 10 apart: 3 whole
  // rows, the fourth cut off at the bottom, which all rows leave out.
  EXPECT_EQ(rig.state.Counted, (SheetCount{3, 3}));
  // 3 × 3 = 9 cells are shown, since all rows are on.
  EXPECT_EQ(rig.Lkol.Text(), "9");
}

TEST(SheetLayout, AllRowsReadTheHeightBeforeShowingTheCount) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  rig.playback.SetAllRows(true);
  rig.Lkol.SetText("7");
  rig.EWidth.SetText("10");
  // A height that does not parse makes ApplySpriteSize throw EConvertError before any count is
  // made.
  rig.EHeight.SetText("1x");
  EXPECT_THROW(rig.playback.ApplySpriteSize(), EConvertError);
  EXPECT_EQ(rig.Lkol.Text(), "7") << "no count without the height";
  EXPECT_EQ(rig.state.SpriteCount, 0);
}

TEST(SheetLayout, ReloadingTheStripKeepsTheLayoutAndCountsByIt) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  rig.playback.SetAllRows(true);
  ApplyTenByTen(rig);
  // The strip is replaced while playing; RecountSprites uses the kept spacing and row mode on the
  // new 30 × 30 strip, 3 columns by 3 rows.
  rig.playback.StartOrStop();
  rig.LoadSheet(30, 30, 10, 10);  // a row more
  rig.playback.RecountSprites();
  EXPECT_EQ(rig.state.Counted, (SheetCount{3, 3}));
  EXPECT_EQ(rig.Lkol.Text(), "9");
  EXPECT_TRUE(rig.state.Layout.AllRows);
}

TEST(SheetLayout, ARowLeftBelowTheStripPlaysBlackFrames) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  ApplyTenByTen(rig);
  // Picking at (15, 15) chooses row 1, cell 1, on the two-row strip.
  ASSERT_TRUE(rig.playback.PickCellAt(15, 15));
  rig.LoadSheet(30, 10, 10, 10);  // the second row is gone
  // The recount does not move the chosen row back onto the strip: Row stays 1, below the one
  // remaining row, and every tick draws an all-black frame.
  rig.playback.RecountSprites();
  rig.playback.StartOrStop();
  for (int tick = 0; tick < 4; ++tick) {
    rig.playback.Tick();
    EXPECT_EQ(DrawnFrame(rig), "black") << "tick " << tick;
  }
  EXPECT_EQ(rig.state.Layout.Row, 1);
}

// A pick while stopped and the steps after it, each shown at once.
struct PickCase {
  std::string name;
  bool allRows;
  // (x, y) is the picked pixel; frameIndex and row are the state the pick must leave; steps are
  // the amounts passed to StepWhileStopped, in order.
  std::int32_t x, y;
  std::int32_t frameIndex, row;
  std::vector<std::int32_t> steps;
  std::vector<std::string> shown;  // after the pick, then after each step
  friend void PrintTo(const PickCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class PickAndStep : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickAndStep, ShowsEachCellAtOnceAsATickWouldDrawIt) {
  const PickCase& c = GetParam();
  Rig rig;
  rig.LoadSheet(37, 29, 10, 10, kSpaced);
  rig.playback.SetSpacing(kSpaced);
  rig.playback.SetAllRows(c.allRows);
  ApplyTenByTen(rig);
  // A pending hold before the pick, which the pick must clear to 0.
  rig.state.DelayLeft = 3;

  ASSERT_TRUE(rig.playback.PickCellAt(c.x, c.y));
  EXPECT_EQ(rig.state.FrameIndex, c.frameIndex);
  EXPECT_EQ(rig.state.Layout.Row, c.row);
  EXPECT_EQ(rig.state.DelayLeft, 0) << "a pick ends the hold";
  std::vector<std::string> shown{DrawnFrame(rig)};
  for (const std::int32_t by : c.steps) {
    // Each step starts with a hold of 2, so the check after it shows that the step leaves the hold
    // as it is.
    rig.state.DelayLeft = 2;
    rig.playback.StepWhileStopped(by);
    EXPECT_EQ(rig.state.DelayLeft, 2) << "a step does not count the hold";
    shown.push_back(DrawnFrame(rig));
  }
  EXPECT_EQ(Show(shown), Show(c.shown));
  // One frame for the pick and one per step: both draw at once instead of waiting for a tick.
  EXPECT_EQ(rig.GameBox.frames, int(c.shown.size()));
}

// On the spaced 37 × 29 sheet, (35, 28) is the bottom-right pixel of r1c2: index 2, row 1, and
// steps wrap inside row 1, with 2 + 1 giving c0 and 0 − 1 giving c2. Under all rows, (3, 19) is
// the top-left pixel of r1c0: FrameIndex 1 × 3 + 0 = 3 with Row 0, so the row is carried in the
// index and stepping below r0c0 wraps to the last cell, r1c2.
INSTANTIATE_TEST_SUITE_P(
    Sheet, PickAndStep,
    ::testing::Values(
        PickCase{"OneRowWrapsWithinItsRow", false, 35, 28, 2, 1, {1, 1, -1, -1, -1},
                 {"r1c2", "r1c0", "r1c1", "r1c0", "r1c2", "r1c1"}},
        PickCase{"AllRowsWrapAcrossRows", true, 3, 19, 3, 0, {-1, -1, -1, -1, 1, 1},
                 {"r1c0", "r0c2", "r0c1", "r0c0", "r1c2", "r0c0", "r0c1"}}),
    [](const auto& info) { return info.param.name; });

TEST(Pick, TheShownCellIsTheNextTicksCell) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  ApplyTenByTen(rig);
  ASSERT_TRUE(rig.playback.PickCellAt(25, 5));
  // The pick at (25, 5) draws r0c2, whose source rectangle is x 20 to 30, y 0 to 10.
  const TRect shown = rig.state.CellRect;
  EXPECT_EQ(shown, Rect(20, 0, 30, 10));
  rig.playback.StartOrStop();  // from cell 0 of the picked row
  rig.playback.Tick();
  // After starting, the first tick draws cell 0 of row 0, so CellRect moves back to the first
  // column.
  EXPECT_EQ(rig.state.CellRect, Rect(0, 0, 10, 10));
}

TEST(Pick, WhilePlayingTheNextTickDrawsTheCellAndPlaysOnFromIt) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  rig.Edit2.SetText("2");
  rig.playback.SetRepeatDelay();
  ApplyTenByTen(rig);
  rig.playback.StartOrStop();
  rig.playback.Tick();
  rig.playback.Tick();
  rig.playback.Tick();  // the wrap: a hold of 2 begins
  ASSERT_EQ(rig.state.DelayLeft, 2);

  // Picking r1c1 while playing draws nothing yet and drops the pending hold; the next tick draws
  // r1c1, and playback continues along row 1.
  ASSERT_TRUE(rig.playback.PickCellAt(15, 15));
  EXPECT_EQ(rig.GameBox.frames, 3) << "nothing drawn at the click itself";
  std::vector<std::string> drawn;
  for (int tick = 0; tick < 4; ++tick) {
    rig.playback.Tick();
    drawn.push_back(DrawnFrame(rig));
  }
  // After the wrap to r1c0 the delay of 2 holds it, so r1c0 shows twice within the four ticks.
  EXPECT_EQ(Show(drawn), Show({"r1c1", "r1c2", "r1c0", "r1c0"}));
}

struct MissCase {
  std::string name;
  // applied says whether 10 × 10 is applied before the pick at (x, y).
  bool applied;
  std::int32_t x, y;
  friend void PrintTo(const MissCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class PickMisses : public ::testing::TestWithParam<MissCase> {};

TEST_P(PickMisses, ChangeNothing) {
  const MissCase& c = GetParam();
  Rig rig;
  rig.LoadSheet(43, 36, 10, 10, kSpaced);
  rig.playback.SetSpacing(kSpaced);
  if (c.applied) ApplyTenByTen(rig);
  // A non-default place and hold, so a miss that touched either would show.
  rig.state.FrameIndex = 1;
  rig.state.DelayLeft = 2;
  EXPECT_FALSE(rig.playback.PickCellAt(c.x, c.y));
  EXPECT_EQ(rig.state.FrameIndex, 1);
  EXPECT_EQ(rig.state.DelayLeft, 2);
  EXPECT_EQ(rig.state.Layout.Row, 0);
  EXPECT_EQ(rig.GameBox.frames, 0);
}

// On the spaced 43 × 36 sheet, cells span x 3–12, 15–24 and 27–36 and y 5–14, 19–28 and 33–35. x 1
// and y 2 fall in the margins, x 26 and y 17 in the gaps, x 40 in the fourth column of 4 pixels
// that is never counted, and y 36 is one past the strip's last row of pixels.
INSTANTIATE_TEST_SUITE_P(Sheet, PickMisses,
                         ::testing::Values(MissCase{"BeforeASizeIsApplied", false, 20, 20},
                                           MissCase{"InTheLeftMargin", true, 1, 20},
                                           MissCase{"InTheTopMargin", true, 20, 2},
                                           MissCase{"InAGapAcross", true, 26, 20},
                                           MissCase{"InAGapDown", true, 20, 17},
                                           MissCase{"InTheUncountedColumnAtTheRight", true, 40, 20},
                                           MissCase{"OffTheStrip", true, 20, 36},
                                           MissCase{"NegativePixel", true, -5, 20}),
                         [](const auto& info) { return info.param.name; });

TEST(Step, DoesNothingWhilePlayingOrWithoutCells) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  ApplyTenByTen(rig);
  rig.playback.StartOrStop();
  // Playback is running, so the step must leave this index and draw nothing.
  rig.state.FrameIndex = 1;
  rig.playback.StepWhileStopped(1);
  EXPECT_EQ(rig.state.FrameIndex, 1);
  EXPECT_EQ(rig.GameBox.frames, 0);

  Rig empty;  // no size applied: no cells to step through
  empty.LoadSheet(30, 20, 10, 10);
  empty.playback.StepWhileStopped(-1);
  EXPECT_EQ(empty.state.FrameIndex, 0);
  EXPECT_EQ(empty.GameBox.frames, 0);
}

TEST(ShowCurrentCell, DrawsWhatTheNextTickDrawsAndLeavesThePlaceAlone) {
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  rig.playback.SetAllRows(true);
  ApplyTenByTen(rig);
  // Under all rows, index 4 is r1c1 (4 = 1 × 3 + 1), whose source rectangle is x 10 to 20, y 10 to
  // 20.
  rig.state.FrameIndex = 4;
  rig.state.DelayLeft = 1;
  rig.playback.ShowCurrentCell();
  EXPECT_EQ(DrawnFrame(rig), "r1c1");
  EXPECT_EQ(rig.state.CellRect, Rect(10, 10, 20, 20));
  EXPECT_EQ(rig.state.FrameIndex, 4);
  EXPECT_EQ(rig.state.DelayLeft, 1);
  // Wiping the surface first proves that the tick redraws r1c1 itself instead of leaving
  // ShowCurrentCell's frame in place.
  rig.GameBox.PaintBackground();
  rig.playback.Tick();
  EXPECT_EQ(DrawnFrame(rig), "r1c1");
}

// Values no field should ever hold, pasted or set: no cells or black frames, and no crash.
struct HostileCase {
  std::string name;
  SheetSpacing spacing;
  bool allRows;
  std::int32_t row;  // set straight into the state
  bool backward;
  // count is the caption expected after starting; frame is the name each of the four ticks must
  // show.
  std::string count;
  std::string frame;
  friend void PrintTo(const HostileCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class HostileLayout : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileLayout, GivesNoCellsOrBlackFrames) {
  const HostileCase& c = GetParam();
  Rig rig;
  rig.LoadSheet(30, 20, 10, 10);
  rig.playback.SetSpacing(c.spacing);
  rig.playback.SetAllRows(c.allRows);
  // Set directly, bypassing any pick, so the row can lie anywhere in the 32-bit range.
  rig.state.Layout.Row = c.row;
  if (c.backward) rig.playback.PlayBackward();
  rig.EWidth.SetText("10");
  rig.EHeight.SetText("10");
  // No ApplySpriteSize here: the size reaches the layout through StartOrStop, and the enabled
  // timer shows that playback did start.
  rig.playback.StartOrStop();
  ASSERT_TRUE(rig.Timer_Game.Enabled());
  EXPECT_EQ(rig.Lkol.Text(), c.count);
  for (int tick = 0; tick < 4; ++tick) {
    rig.playback.Tick();
    EXPECT_EQ(DrawnFrame(rig), c.frame) << "tick " << tick;
  }
  // Once stopped again, the picks at the corners and at extreme coordinates and the two steps
  // carry no expectations; they only have to return.
  rig.playback.StartOrStop();
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{29, 19}, std::pair{kMax, kMax}, std::pair{INT32_MIN, 0}})
    rig.playback.PickCellAt(x, y);
  rig.playback.StepWhileStopped(1);
  rig.playback.StepWhileStopped(-1);
}

// The one-row caption counts columns only, so a huge top margin or a row far outside the strip
// still shows "3" while every frame is black. Under all rows a huge top margin leaves no row and
// "0", and a huge left margin leaves no column, "0". With huge gaps only the first cell fits in
// each direction, so all rows count 1 and play r0c0 alone.
INSTANTIATE_TEST_SUITE_P(
    Sheet, HostileLayout,
    ::testing::Values(HostileCase{"HugeLeftMargin", {kMax, 0, 0, 0}, false, 0, false, "0", "black"},
                      HostileCase{"HugeLeftMarginBackward", {kMax, 0, kMax, 0}, false, 0, true, "0", "black"},
                      HostileCase{"HugeTopMarginOneRow", {0, kMax, 0, 0}, false, 0, false, "3", "black"},
                      HostileCase{"HugeTopMarginAllRows", {0, kMax, 0, 0}, true, 0, false, "0", "black"},
                      HostileCase{"HugeGapsPlayTheFirstCellOnly", {0, 0, kMax, kMax}, true, 0, false, "1", "r0c0"},
                      HostileCase{"RowFarBelowTheStrip", {}, false, kMax, false, "3", "black"},
                      HostileCase{"RowFarAbove", {}, false, INT32_MIN, true, "3", "black"},
                      HostileCase{"EverythingHuge", {kMax, kMax, kMax, kMax}, true, kMax, true, "0", "black"}),
    [](const auto& info) { return info.param.name; });

TEST(HostileLayout, AZeroWidthOrHeightDrawsNothing) {
  for (const auto& [width, height] : {std::pair{"0", "10"}, std::pair{"10", "0"}}) {
    Rig rig;
    rig.LoadSheet(30, 20, 10, 10);
    rig.playback.SetSpacing({kMax, kMax, kMax, kMax});
    rig.playback.SetAllRows(true);
    // The painted background at (0, 0) must survive three ticks and a pick, showing that neither
    // draws anything when the width or height is 0.
    rig.GameBox.PaintBackground();
    rig.EWidth.SetText(width);
    rig.EHeight.SetText(height);
    rig.playback.StartOrStop();
    for (int tick = 0; tick < 3; ++tick) rig.playback.Tick();
    rig.playback.PickCellAt(0, 0);
    EXPECT_EQ(rig.GameBox.surface.PixelAt(0, 0), PixelOf(FakeDrawingArea::kBackground)) << width << " x " << height;
    EXPECT_EQ(rig.Lkol.Text(), "0") << width << " x " << height;
  }
}

}  // namespace
}  // namespace flipstrip::testing
