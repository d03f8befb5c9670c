#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/cell_source.h"
#include "engine/play_settings.h"
#include "engine/sheet_cells.h"
#include "engine/sheet_layout.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// The one set of variables the whole program works on: which strip is loaded, how it is cut into
// cells, where playback stands and which way it moves. Its play settings and its playhead are
// values of their own (Settings(), Head()), which a recording or the command line copies or fills
// without the strip; the strip is owned here once.
struct ViewerState : PlaySettings, Playhead {
  TBitmap StripBitmap;            // the strip cells are cut from; replaced in content, never as object
  TBitmap FrameBitmap;            // off-screen buffer of one frame, SpriteWidth x SpriteHeight
  std::int32_t StripWidth = 0;    // width of StripBitmap
  std::int32_t StripHeight = 0;   // height of StripBitmap
  std::int32_t SpriteCount = 0;   // number of cells, as last applied
  TRect FrameRect{};              // (0, 0, SpriteWidth, SpriteHeight)
  SheetCount Counted;             // the columns and rows, as last applied
  // The sheet a data file describes, while it plays instead of a grid of the strip: shared with the
  // loader that read it, never changed. Its chosen animation's frames, in the order they play.
  std::shared_ptr<const SheetData> Sheet;
  std::vector<std::int32_t> SheetCycle;

  PlaySettings& Settings() { return *this; }
  const PlaySettings& Settings() const { return *this; }
  Playhead& Head() { return *this; }
  const Playhead& Head() const { return *this; }
};

// The cells a state plays: its sheet's animation while a data file's sheet plays, else its grid.
// Made without allocating, for every tick.
class StateCells final : public CellSource {
 public:
  explicit StateCells(const ViewerState& state) : grid_(state.Settings(), state.Counted) {
    if (state.Sheet) sheet_.emplace(*state.Sheet, state.SheetCycle, state.Settings());
  }

  std::int32_t Count() const override { return Source().Count(); }
  TRect Cell(std::int32_t index) const override { return Source().Cell(index); }
  std::uint32_t DurationMs(std::int32_t index) const override { return Source().DurationMs(index); }
  void Draw(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
            std::int32_t index) const override {
    Source().Draw(frame, frameRect, settings, strip, index);
  }

 private:
  const CellSource& Source() const { return sheet_ ? static_cast<const CellSource&>(*sheet_) : grid_; }

  GridCells grid_;
  std::optional<SheetCells> sheet_;
};

inline StateCells CellsOf(const ViewerState& state) { return StateCells(state); }

// The program's viewer state: made at module start-up, before any window, and kept to the end.
extern ViewerState Viewer;

}  // namespace flipstrip
