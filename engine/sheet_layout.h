#pragma once

#include <cstdint>
#include <optional>

#include "platform/rect.h"

namespace flipstrip {

// Where the cells of a sheet stand beyond their size: a margin at the sheet's left and top, and a
// gap between two cells across and between two rows. All 0 is a plain strip.
struct SheetSpacing {
  std::int32_t MarginLeft = 0;
  std::int32_t MarginTop = 0;
  std::int32_t GapX = 0;  // between two cells of a row
  std::int32_t GapY = 0;  // between two rows

  friend bool operator==(const SheetSpacing&, const SheetSpacing&) = default;
};

// The spacing with every value below 0 taken as 0.
SheetSpacing AtLeastZero(const SheetSpacing& spacing);

// Which cells of a sheet play, and where they stand.
struct SheetLayout {
  std::int32_t Row = 0;   // the row played, unless AllRows
  bool AllRows = false;   // every row, in reading order
  SheetSpacing Spacing;

  friend bool operator==(const SheetLayout&, const SheetLayout&) = default;
};

// How many cells a size cuts from a strip: the whole cells that fit across, and the rows whose top
// lies inside the strip, so that a cell taller than the strip still has its one row.
struct SheetCount {
  std::int32_t Columns = 0;
  std::int32_t Rows = 0;

  friend bool operator==(const SheetCount&, const SheetCount&) = default;
};

// A cell by its column and its row.
struct CellPlace {
  std::int32_t Column = 0;
  std::int32_t Row = 0;

  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// The counted cells from First to Last, both included, in each direction; none when First is past
// Last either way.
struct CellSpan {
  CellPlace First;
  CellPlace Last;

  bool IsEmpty() const { return First.Column > Last.Column || First.Row > Last.Row; }
};

// How a strip is cut into cells: their size and their spacing, whose values must not be below 0.
// Cell c of row r covers x from MarginLeft + c × (Width + GapX) and y from MarginTop + r × (Height +
// GapY), Width × Height. Everything is worked out in 64 bits, so no value overflows or divides by 0.
struct SheetCut {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  SheetSpacing Spacing;

  // The cells of a strip of that size. No column when Width is not positive; when a row and the gap
  // below it add up to no height at all, only the first row counts.
  SheetCount Count(std::int32_t stripWidth, std::int32_t stripHeight) const;
  // The rows that end inside a strip of that height; 0 when Height is not positive.
  std::int32_t WholeRows(std::int32_t stripHeight) const;
  // The rectangle of a cell in strip pixels. A cell beyond the 32-bit range is cut at its end, so
  // it stays outside every strip rather than wrapping into one.
  TRect Cell(CellPlace place) const;
  // The counted cell that holds a pixel; none in a margin or a gap, past the counted cells, or when
  // cells have no area.
  std::optional<CellPlace> CellAt(std::int32_t x, std::int32_t y, const SheetCount& counted) const;
  // The counted cells that reach into area.
  CellSpan CellsTouching(const TRect& area, const SheetCount& counted) const;
};

// How many cells play: one row's columns, or the columns of all rows, at most INT32_MAX.
std::int32_t CellsPlayed(const SheetLayout& layout, const SheetCount& counted);

// The cell that frameIndex names: in the chosen row, or for all rows in reading order. Without
// columns all rows have no order, and the index names a cell of the first row as one row's would.
CellPlace PlayedCell(const SheetLayout& layout, const SheetCount& counted, std::int32_t frameIndex);

}  // namespace flipstrip
