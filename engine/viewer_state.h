#pragma once

#include <cstdint>

#include "engine/cell_source.h"
#include "engine/play_settings.h"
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

  PlaySettings& Settings() { return *this; }
  const PlaySettings& Settings() const { return *this; }
  Playhead& Head() { return *this; }
  const Playhead& Head() const { return *this; }
};

// The cells the state plays.
inline GridCells CellsOf(const ViewerState& state) { return GridCells(state.Settings(), state.Counted); }

// The program's viewer state: made at module start-up, before any window, and kept to the end.
extern ViewerState Viewer;

}  // namespace flipstrip
