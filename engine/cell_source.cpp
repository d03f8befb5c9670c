#include "engine/cell_source.h"

#include <algorithm>

#include "engine/cell_drawing.h"

namespace flipstrip {

SheetCut CutOf(const PlaySettings& settings) {
  return SheetCut{settings.SpriteWidth, settings.SpriteHeight, AtLeastZero(settings.Layout.Spacing)};
}

SheetCount CountGrid(const PlaySettings& settings, std::int32_t stripWidth, std::int32_t stripHeight) {
  const SheetCut cut = CutOf(settings);
  SheetCount counted = cut.Count(stripWidth, stripHeight);
  // Played in reading order, a row cut off at the bottom would show a strip of backdrop in every
  // cell: it plays only while no whole row fits.
  if (settings.Layout.AllRows && counted.Rows > 1) counted.Rows = std::max(cut.WholeRows(stripHeight), 1);
  return counted;
}

TRect GridCells::Cell(std::int32_t index) const {
  return CutOf(settings_).Cell(PlayedCell(settings_.Layout, counted_, index));
}

void GridCells::Draw(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
                     std::int32_t index) const {
  ComposeCell(frame, frameRect, settings, strip, Cell(index));
}

}  // namespace flipstrip
