#pragma once

#include <cstdint>

#include "engine/sheet_layout.h"
#include "platform/backdrop.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// The one set of variables the whole program works on: which strip is loaded, how it is cut into
// cells, where playback stands and which way it moves.
struct ViewerState {
  TBitmap StripBitmap;             // the strip cells are cut from; replaced in content, never as object
  TBitmap FrameBitmap;             // off-screen buffer of one frame, SpriteWidth x SpriteHeight
  std::int32_t StripWidth = 0;     // width of StripBitmap
  std::int32_t StripHeight = 0;    // height of StripBitmap
  std::int32_t SpriteWidth = 0;    // width of one cell, as last applied
  std::int32_t SpriteHeight = 0;   // height of one cell, as last applied
  std::int32_t SpriteCount = 0;    // number of cells, as last applied
  std::int32_t Step = 1;           // +1 plays forward, -1 backward
  std::int32_t FrameIndex = 0;     // the cell the next tick draws
  std::int32_t RepeatDelay = 0;    // extra ticks the cell where a cycle begins is held
  std::int32_t DelayLeft = 0;      // extra ticks still to hold
  TRect CellRect{};                // source of the current cell in StripBitmap
  TRect FrameRect{};               // (0, 0, SpriteWidth, SpriteHeight)
  SheetLayout Layout;              // which cells play and where they stand, beyond their size
  SheetCount Counted;              // the columns and rows, as last applied
  TBackdrop Backdrop;              // what shows through the strip's transparent parts: black at start
};

// How the applied size and the layout cut the strip into cells.
inline SheetCut CutOf(const ViewerState& state) {
  return SheetCut{state.SpriteWidth, state.SpriteHeight, AtLeastZero(state.Layout.Spacing)};
}

// The program's viewer state: made at module start-up, before any window, and kept to the end.
extern ViewerState Viewer;

}  // namespace flipstrip
