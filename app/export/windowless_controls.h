#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/playback.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace flipstrip {

// The controls of a playback that no window shows: an export's, which ticks by itself and plays
// what the window would. They hold what they are given and show nothing.

class PlainText : public TextControl {
 public:
  explicit PlainText(std::string text = "") : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

class PlainButton : public EnableControl {
 public:
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

// Never fires: whoever plays ticks by hand.
class IdleTimerBackend : public TimerBackend {
 public:
  void Start(std::uint32_t) override {}
  void Stop() override {}
};

// A drawing area that keeps nothing, for a playback that is set up and not ticked.
class UnshownArea : public DrawingArea {
 public:
  void DrawFrame(const TBitmap&, const TRect&) override {}
  void RequestWidth(std::int32_t) override {}
  void RequestHeight(std::int32_t) override {}
};

// The main window's fields, button and timer, as texts and flags of their own.
struct WindowlessControls {
  // The window's designed pause, which its timer starts with.
  static constexpr std::uint32_t kDesignedPauseMs = 30;

  PlainText EWidth, EHeight, Edit1, Edit2, Lkol;
  PlainButton BitBtn1;
  IdleTimerBackend backend;
  TTimer Timer_Game{backend, kDesignedPauseMs};

  PlaybackControls DrawingOn(DrawingArea& area) {
    return PlaybackControls{EWidth, EHeight, Edit1, Edit2, Lkol, BitBtn1, Timer_Game, area};
  }
};

}  // namespace flipstrip
