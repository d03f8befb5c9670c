#include "engine/sheet_layout.h"

#include <algorithm>
#include <cstdint>

namespace flipstrip {

namespace {

std::int32_t Saturated(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Division rounding down, for a positive divisor; the language's rounds toward zero.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// Along one direction: cells of a size, a pitch apart, from a start.
struct Axis {
  std::int64_t start, size, pitch;

  // The cells that end by end; size and pitch positive.
  std::int64_t CountWhole(std::int64_t end) const {
    const std::int64_t room = end - start;
    return room < size ? 0 : (room - size) / pitch + 1;
  }
  // The cells that start before end. Cells a pitch of 0 or less apart all start at the first one's
  // place or above it: the first one counts alone.
  std::int64_t CountStarting(std::int64_t end) const {
    const std::int64_t room = end - start;
    if (room <= 0) return 0;
    return pitch <= 0 ? 1 : (room - 1) / pitch + 1;
  }
  // The cell holding a position, or -1 before the first cell or in a gap; size and pitch positive.
  std::int64_t At(std::int64_t position) const {
    const std::int64_t offset = position - start;
    if (offset < 0 || offset % pitch >= size) return -1;
    return offset / pitch;
  }
  // The first and the last cell that reach into [from, to), before clamping to the counted ones.
  std::int64_t FirstTouching(std::int64_t from) const { return FloorDiv(from - start - size, pitch) + 1; }
  std::int64_t LastTouching(std::int64_t to) const { return FloorDiv(to - 1 - start, pitch); }
};

Axis Across(const SheetCut& cut) {
  return {cut.Spacing.MarginLeft, cut.Width, std::int64_t{cut.Width} + cut.Spacing.GapX};
}

Axis Down(const SheetCut& cut) {
  return {cut.Spacing.MarginTop, cut.Height, std::int64_t{cut.Height} + cut.Spacing.GapY};
}

}  // namespace

SheetSpacing AtLeastZero(const SheetSpacing& spacing) {
  return {std::max(spacing.MarginLeft, 0), std::max(spacing.MarginTop, 0), std::max(spacing.GapX, 0),
          std::max(spacing.GapY, 0)};
}

SheetCount SheetCut::Count(std::int32_t stripWidth, std::int32_t stripHeight) const {
  if (Width <= 0) return {};
  // Neither count can pass the strip's own size in pixels, so both fit 32 bits.
  return {std::int32_t(Across(*this).CountWhole(stripWidth)), std::int32_t(Down(*this).CountStarting(stripHeight))};
}

std::int32_t SheetCut::WholeRows(std::int32_t stripHeight) const {
  if (Height <= 0) return 0;
  return std::int32_t(Down(*this).CountWhole(stripHeight));
}

TRect SheetCut::Cell(CellPlace place) const {
  // At the extremes, |column × pitch| stays below 2^31 × 2^32, inside 64 bits with the margin added.
  const std::int64_t left = Spacing.MarginLeft + place.Column * Across(*this).pitch;
  const std::int64_t top = Spacing.MarginTop + place.Row * Down(*this).pitch;
  return Rect(Saturated(left), Saturated(top), Saturated(left + Width), Saturated(top + Height));
}

std::optional<CellPlace> SheetCut::CellAt(std::int32_t x, std::int32_t y, const SheetCount& counted) const {
  if (Width <= 0 || Height <= 0) return std::nullopt;
  const std::int64_t column = Across(*this).At(x);
  const std::int64_t row = Down(*this).At(y);
  if (column < 0 || row < 0 || column >= counted.Columns || row >= counted.Rows) return std::nullopt;
  return CellPlace{std::int32_t(column), std::int32_t(row)};
}

CellSpan SheetCut::CellsTouching(const TRect& area, const SheetCount& counted) const {
  if (Width <= 0 || Height <= 0 || area.IsEmpty()) return {{0, 0}, {-1, -1}};
  const Axis across = Across(*this);
  const Axis down = Down(*this);
  const auto first = [](std::int64_t cell) { return std::int32_t(std::max<std::int64_t>(cell, 0)); };
  const auto last = [](std::int64_t cell, std::int32_t count) {
    return std::int32_t(std::clamp<std::int64_t>(cell, -1, std::int64_t{count} - 1));
  };
  return {{first(across.FirstTouching(area.Left)), first(down.FirstTouching(area.Top))},
          {last(across.LastTouching(area.Right), counted.Columns), last(down.LastTouching(area.Bottom), counted.Rows)}};
}

std::int32_t CellsPlayed(const SheetLayout& layout, const SheetCount& counted) {
  if (!layout.AllRows) return counted.Columns;
  return Saturated(std::int64_t{counted.Columns} * counted.Rows);
}

CellPlace PlayedCell(const SheetLayout& layout, const SheetCount& counted, std::int32_t frameIndex) {
  if (!layout.AllRows) return {frameIndex, layout.Row};
  if (counted.Columns <= 0) return {frameIndex, 0};
  return {frameIndex % counted.Columns, frameIndex / counted.Columns};
}

}  // namespace flipstrip
