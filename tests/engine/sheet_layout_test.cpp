// Where a size and a spacing put the cells of a sheet: how many there are, which one a pixel is in,
// and which ones reach into an area; at the extremes of the 32-bit range too.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/sheet_layout.h"

namespace flipstrip::testing {
namespace {

// The largest 32-bit value, used to drive sizes, spacings and pixels to the edge of the range.
constexpr std::int32_t kMax = INT32_MAX;

struct CountCase {
  std::string name;
  // Spacing is in the order left margin, top margin, gap across, gap down.
  std::int32_t stripWidth, stripHeight, width, height;
  SheetSpacing spacing;
  SheetCount expected;
  friend void PrintTo(const CountCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class CountCells : public ::testing::TestWithParam<CountCase> {};

// Only columns that fit whole are counted, but any row whose top lies inside the strip counts.
TEST_P(CountCells, CountsWholeColumnsAndTheRowsThatStartInsideTheStrip) {
  const CountCase& c = GetParam();
  const SheetCount counted = SheetCut{c.width, c.height, c.spacing}.Count(c.stripWidth, c.stripHeight);
  EXPECT_EQ(counted.Columns, c.expected.Columns);
  EXPECT_EQ(counted.Rows, c.expected.Rows);
}

// SampleStrip: 18 × 29 = 522 ≤ 524. In PartialRows the rows start at 0, 10 and 20 inside a height
// of 25. In MarginAndGap the rows start at 5 and 19; the next would start at 33, past 29.
// NoHeightButAGap steps by the gap alone: rows at 0, 5, 10 and 15. Huge values must give small or
// zero counts, not wrapped ones.
INSTANTIATE_TEST_SUITE_P(
    Sheet, CountCells,
    ::testing::Values(
        CountCase{"SampleStrip", 524, 29, 29, 29, {}, {18, 1}},
        CountCase{"WiderThanTheStrip", 524, 29, 600, 29, {}, {0, 1}},
        CountCase{"TallerThanTheStripStillHasItsRow", 524, 29, 29, 40, {}, {18, 1}},
        CountCase{"PartialRowsCountPartialColumnsDoNot", 35, 25, 10, 10, {}, {3, 3}},
        CountCase{"MarginAndGap", 37, 29, 10, 10, {3, 5, 2, 4}, {3, 2}},
        // 3 + 3 × 10 + 2 × 2 = 37: the fourth cell would end at 49.
        CountCase{"AGapAfterTheLastWholeCellIsNotNeeded", 48, 29, 10, 10, {3, 5, 2, 4}, {3, 2}},
        CountCase{"MarginPastTheStrip", 30, 20, 10, 10, {30, 20, 0, 0}, {0, 0}},
        CountCase{"NoWidthNoCells", 30, 20, 0, 10, {}, {0, 0}},
        CountCase{"NoHeightAndNoGapIsOneRow", 30, 20, 10, 0, {}, {3, 1}},
        CountCase{"NoHeightButAGap", 30, 20, 10, 0, {0, 0, 0, 5}, {3, 4}},
        CountCase{"NegativeHeightIsOneRow", 30, 20, 10, -3, {}, {3, 1}},
        CountCase{"HugeMargins", 30, 20, 10, 10, {kMax, kMax, 0, 0}, {0, 0}},
        CountCase{"HugeGaps", 30, 20, 10, 10, {0, 0, kMax, kMax}, {1, 1}},
        CountCase{"HugeEverything", kMax, kMax, kMax, kMax, {kMax, kMax, kMax, kMax}, {0, 0}},
        CountCase{"HugeStripOfSinglePixels", kMax, kMax, 1, 1, {}, {kMax, kMax}}),
    [](const auto& info) { return info.param.name; });

// 3 columns of 10 × 10 from (3, 5), 2 apart across and 4 down: columns at x 3, 15, 27; rows at y
// 5, 19.
const SheetCut kCut{10, 10, {3, 5, 2, 4}};
// The counted cells passed as the limit, so a place past three columns or two rows is not a cell.
const SheetCount kTwoRowsOfThree{3, 2};

struct PixelCase {
  std::string name;
  std::int32_t x, y;
  std::optional<CellPlace> expected;
  friend void PrintTo(const PixelCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class CellAtPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(CellAtPixel, FindsTheCountedCellOrNoneInASpace) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(kCut.CellAt(c.x, c.y, kTwoRowsOfThree), c.expected);
}

// Cell (0, 0) spans x 3..12 and y 5..14. x 13 and 14, and y 15 to 18, are gaps. x 40 would fall in
// a fourth column, which is not counted.
INSTANTIATE_TEST_SUITE_P(
    Sheet, CellAtPixel,
    ::testing::Values(PixelCase{"FirstPixelOfTheFirstCell", 3, 5, CellPlace{0, 0}},
                      PixelCase{"LastPixelOfTheLastCell", 36, 28, CellPlace{2, 1}},
                      PixelCase{"SecondRowMiddleColumn", 20, 20, CellPlace{1, 1}},
                      PixelCase{"LeftMargin", 2, 10, std::nullopt},
                      PixelCase{"TopMargin", 10, 4, std::nullopt},
                      PixelCase{"GapAcross", 13, 10, std::nullopt},
                      PixelCase{"GapDown", 10, 16, std::nullopt},
                      PixelCase{"PastTheCountedColumns", 40, 10, std::nullopt},
                      PixelCase{"PastTheCountedRows", 10, 35, std::nullopt},
                      PixelCase{"NegativePixel", -8, -6, std::nullopt},
                      PixelCase{"ExtremePixel", kMax, kMax, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// A zero height or width leaves no pixel inside any cell, even at the origin.
TEST(CellAtPixel, CellsWithoutAreaHoldNoPixel) {
  EXPECT_EQ((SheetCut{10, 0, {}}.CellAt(0, 0, {3, 1})), std::nullopt);
  EXPECT_EQ((SheetCut{0, 10, {}}.CellAt(0, 0, {3, 1})), std::nullopt);
}

// Cells are placed at margin plus index times pitch. Index −1 gives 3 − 12 = −9.
TEST(CellRect, PlacesCellsByTheSpacingAndCutsExtremeOnesAtTheRangesEnd) {
  EXPECT_EQ(kCut.Cell({1, 1}), Rect(15, 19, 25, 29));
  EXPECT_EQ(kCut.Cell({-1, 0}), Rect(-9, 5, 1, 15)) << "one pitch left of the first cell";
  // Far cells stay far: cut at INT32_MAX, never wrapped round into the strip.
  const TRect farRight = (SheetCut{10, 10, {kMax, 0, kMax, 0}}).Cell({kMax, 0});
  EXPECT_EQ(farRight.Left, kMax);
  EXPECT_TRUE(farRight.IsEmpty());
  const TRect farDown = kCut.Cell({0, kMax});
  EXPECT_EQ(farDown.Top, kMax);
  EXPECT_TRUE(farDown.IsEmpty());
  // A far negative row clamps at the bottom of the range.
  EXPECT_EQ(kCut.Cell({0, -kMax}).Bottom, INT32_MIN);
}

struct TouchCase {
  std::string name;
  TRect area;
  CellPlace first, last;
  friend void PrintTo(const TouchCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class CellsTouching : public ::testing::TestWithParam<TouchCase> {};

TEST_P(CellsTouching, GivesTheCountedCellsThatReachIntoTheArea) {
  const TouchCase& c = GetParam();
  // The span names its first and last cell. The test expects a span whose First lies past its Last
  // when no counted cell is reached.
  const CellSpan span = kCut.CellsTouching(c.area, kTwoRowsOfThree);
  EXPECT_EQ(span.First, c.first);
  EXPECT_EQ(span.Last, c.last);
}

// A Rect's right and bottom are exclusive: Rect(12, 5, 15, 6) covers x 12 to 14, the last column
// of cell 0 plus the gap. In BeyondTheCountedCellsOnly the span begins at (3, 2), past the last
// counted cell (2, 1). InAGapOnly begins at column 1 and ends at column 0.
INSTANTIATE_TEST_SUITE_P(
    Sheet, CellsTouching,
    ::testing::Values(TouchCase{"WholeSheet", Rect(0, 0, 40, 30), {0, 0}, {2, 1}},
                      TouchCase{"OnePixelOfOneCell", Rect(20, 20, 21, 21), {1, 1}, {1, 1}},
                      TouchCase{"ACellsLastColumnAndTheGapAfterIt", Rect(12, 5, 15, 6), {0, 0}, {0, 0}},
                      TouchCase{"FromAGapIntoTheNextCell", Rect(13, 16, 16, 20), {1, 1}, {1, 1}},
                      TouchCase{"BeyondTheCountedCellsOnly", Rect(40, 30, 90, 90), {3, 2}, {2, 1}},
                      TouchCase{"InAGapOnly", Rect(13, 0, 15, 30), {1, 0}, {0, 1}},
                      TouchCase{"ExtremeArea", Rect(INT32_MIN, INT32_MIN, kMax, kMax), {0, 0}, {2, 1}}),
    [](const auto& info) { return info.param.name; });

// An empty area, cells without height, zero counted cells, and an area lying only in a gap.
TEST(CellsTouching, NoneForAnEmptyAreaOrCellsWithoutArea) {
  EXPECT_TRUE(kCut.CellsTouching(Rect(10, 10, 10, 20), kTwoRowsOfThree).IsEmpty());
  EXPECT_TRUE((SheetCut{10, 0, {}}.CellsTouching(Rect(0, 0, 30, 30), {3, 1})).IsEmpty());
  EXPECT_TRUE(kCut.CellsTouching(Rect(0, 0, 40, 30), {0, 0}).IsEmpty());
  EXPECT_TRUE(kCut.CellsTouching(Rect(13, 0, 15, 30), kTwoRowsOfThree).IsEmpty());
}

struct PlayedCase {
  std::string name;
  // The layout's row, its all-rows flag, and its spacing.
  SheetLayout layout;
  SheetCount counted;
  std::int32_t frameIndex;
  CellPlace expected;
  std::int32_t cellsPlayed;
  friend void PrintTo(const PlayedCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class PlayedCells : public ::testing::TestWithParam<PlayedCase> {};

TEST_P(PlayedCells, NameCellsOfTheChosenRowOrOfAllRowsInReadingOrder) {
  const PlayedCase& c = GetParam();
  EXPECT_EQ(PlayedCell(c.layout, c.counted, c.frameIndex), c.expected);
  EXPECT_EQ(CellsPlayed(c.layout, c.counted), c.cellsPlayed);
}

// Across all rows, frame 4 of 3 columns falls in row 4 / 3 = 1 at column 4 % 3 = 1. Frame −1 maps
// to column −1 and is not wrapped. The number of cells played is capped at INT32_MAX instead of
// kMax × 3.
INSTANTIATE_TEST_SUITE_P(
    Sheet, PlayedCells,
    ::testing::Values(PlayedCase{"OneRow", {1, false, {}}, {3, 2}, 2, {2, 1}, 3},
                      PlayedCase{"AllRows", {1, true, {}}, {3, 2}, 4, {1, 1}, 6},
                      PlayedCase{"AllRowsCellMinusOne", {0, true, {}}, {3, 2}, -1, {-1, 0}, 6},
                      PlayedCase{"AllRowsWithoutColumns", {0, true, {}}, {0, 2}, -1, {-1, 0}, 0},
                      PlayedCase{"AllRowsCountStopsAtTheRangesEnd", {0, true, {}}, {kMax, 3}, kMax - 1,
                                 {kMax - 1, 0}, kMax}),
    [](const auto& info) { return info.param.name; });

TEST(Spacing, ValuesBelowZeroCountAsZero) {
  // Each negative field, down to INT32_MIN, becomes 0; the others are kept as they are.
  const SheetSpacing kept = AtLeastZero({-1, 4, INT32_MIN, 0});
  EXPECT_EQ(kept, (SheetSpacing{0, 4, 0, 0}));
}

}  // namespace
}  // namespace flipstrip::testing
