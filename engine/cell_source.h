#pragma once

#include <cstdint>

#include "engine/play_settings.h"
#include "engine/sheet_layout.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// The cells a strip plays, in the order they play forward: how many there are, where each lies in
// the strip, how long each shows and how it is drawn. Any index has a rectangle, also outside
// 0..Count() - 1, which playback with no cells draws.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual std::int32_t Count() const = 0;
  virtual TRect Cell(std::int32_t index) const = 0;
  virtual std::uint32_t DurationMs(std::int32_t index) const = 0;
  // Composes cell index of strip into frame, whose sprite's area (settings' size, at its top-left)
  // shows the backdrop wherever the cell leaves it: how a tick draws it and a recording each of its
  // frames. Allocates nothing.
  virtual void Draw(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
                    std::int32_t index) const = 0;
};

// The cells of a grid: the applied size cut by the layout, each shown for the pause.
class GridCells final : public CellSource {
 public:
  // counted: the columns and rows the cut found in the strip.
  GridCells(const PlaySettings& settings, const SheetCount& counted) : settings_(settings), counted_(counted) {}

  std::int32_t Count() const override { return CellsPlayed(settings_.Layout, counted_); }
  TRect Cell(std::int32_t index) const override;
  std::uint32_t DurationMs(std::int32_t) const override { return settings_.PauseMs; }
  // The cell's rectangle over frameRect (ComposeCell).
  void Draw(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
            std::int32_t index) const override;

 private:
  const PlaySettings& settings_;
  SheetCount counted_;
};

// How the applied size and the layout cut a strip into cells.
SheetCut CutOf(const PlaySettings& settings);

// The columns and rows of a strip of that size under the settings' size and layout.
SheetCount CountGrid(const PlaySettings& settings, std::int32_t stripWidth, std::int32_t stripHeight);

}  // namespace flipstrip
