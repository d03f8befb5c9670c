#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "engine/viewer_state.h"
#include "platform/timer.h"

namespace flipstrip {

// The main window's controls that playback reads and drives.
struct PlaybackControls {
  TextControl& EWidth;   // sprite width
  TextControl& EHeight;  // sprite height
  TextControl& Edit1;    // pause, ms
  TextControl& Edit2;    // repeat delay, ticks
  TextControl& Lkol;     // number of sprites
  EnableControl& BitBtn1;  // the size's "ОК", enabled only while stopped
  TTimer& Timer_Game;
  DrawingArea& GameBox;
};

// The tick and the playback commands, on one viewer state. A failed conversion or allocation
// throws the platform's exception out of the command, which ends where it failed; what it did
// before stays done.
class Playback {
 public:
  Playback(ViewerState& state, const PlaybackControls& controls) : state_(state), controls_(controls) {}

  // One frame: compose the current cell over the backdrop, advance, present, and time the next tick
  // by the drawn cell's duration. Allocates nothing.
  void Tick();
  // The current cell, composed and presented exactly as a tick would, without advancing.
  void ShowCurrentCell();

  // Returns false when the width was not positive, which ends the calling command too. While a
  // sheet's animation plays, fields that still show its canvas's size keep it, and apply nothing;
  // any other size returns to a grid of the picture first.
  bool ApplySpriteSize();
  // A data file's sheet plays instead of a grid: the animation of the tag named, or every frame
  // when tag is none or names no tag of it, at its canvas's size, which the size fields show with
  // the number of frames it plays. From its first frame, the hold ended.
  void PlaySheet(std::shared_ptr<const SheetData> sheet, std::optional<std::string> tag);
  // The sheet read again: the animation playing kept while a tag still has its name (else every
  // frame), and the playhead where it is, which the tick's wrap brings among the frames.
  void ReloadSheet(std::shared_ptr<const SheetData> sheet);
  // Back to a grid of the picture, cut from the next applied size on.
  void PlayGrid();
  // Each frame of a sheet shows for its own duration from the file, or for the pause.
  void SetFileDurations(bool fromFile) { state_.FileDurations = fromFile; }
  // After the strip changed under an applied size: counts its cells again as applying the size
  // does, and shows the count. Nothing else changes; the tick's wrap takes care of FrameIndex.
  void RecountSprites();
  void StartOrStop();
  // Also plays a sheet's frames at the pause from then on (FileDurations off).
  void SetPause();
  void SetRepeatDelay();
  void PlayForward() { state_.Step = 1; }
  void PlayBackward() { state_.Step = -1; }
  // Turns at each end instead of wrapping, from the next advance on.
  void SetPingPong(bool pingPong) { state_.PingPong = pingPong; }

  // A changed layout takes effect as the size does: under an applied size the cells are counted
  // again, the count shown, and FrameIndex goes to 0. Values below 0 count as 0.
  void SetSpacing(const SheetSpacing& spacing);
  // All rows in reading order, or the chosen row only.
  void SetAllRows(bool allRows);
  // Picks the cell at a pixel of the strip, once a size is applied: for one row, its row becomes
  // the row played and FrameIndex its column; for all rows, FrameIndex its place in reading order;
  // for a sheet's animation, FrameIndex the first of its frames whose rectangle holds the pixel.
  // The hold ends. Stopped, the cell shows at once; playing, the next tick draws it. Returns false,
  // changing nothing, in a margin or a gap or off the counted cells.
  bool PickCellAt(std::int32_t x, std::int32_t y);
  // Stopped only: moves by +1 or -1 cell, wrapping at both ends, and shows that cell at once. The
  // hold is neither counted nor started.
  void StepWhileStopped(std::int32_t by);

 private:
  // The tick's steps; the advance between them is the cycle's own rule (AdvancePlayhead).
  void ComposeFrame();
  void Present();
  // Counts the cells of the strip under the applied size and the layout.
  void CountCells();
  void LayoutChanged();
  // Shows the sheet's animation of that tag at its canvas's size; the playhead stays.
  void ShowSheet(std::shared_ptr<const SheetData> sheet, const std::optional<std::string>& tag);
  bool PickFrameAt(std::int32_t x, std::int32_t y);
  bool Playing() const { return controls_.Timer_Game.Enabled(); }

  ViewerState& state_;
  PlaybackControls controls_;
};

}  // namespace flipstrip
