#pragma once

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

  // One frame: clear, copy the current cell, advance, show. Allocates nothing.
  void Tick();

  // Returns false when the width was not positive, which ends the calling command too.
  bool ApplySpriteSize();
  // After the strip changed under an applied size: counts its cells again as applying the size
  // does, and shows the count. Nothing else changes; the tick's wrap takes care of FrameIndex.
  void RecountSprites();
  void StartOrStop();
  void SetPause();
  void SetRepeatDelay();
  void PlayForward() { state_.Step = 1; }
  void PlayBackward() { state_.Step = -1; }

 private:
  ViewerState& state_;
  PlaybackControls controls_;
};

}  // namespace flipstrip
