#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "engine/playback.h"
#include "platform/bitmap.h"
#include "platform/timer.h"

namespace flipstrip::testing {

class FakeText : public TextControl {
 public:
  explicit FakeText(std::string text = "") : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

class FakeButton : public EnableControl {
 public:
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

// Records what the timer asked of the system; the test delivers ticks by hand.
class FakeTimerBackend : public TimerBackend {
 public:
  void Start(std::uint32_t periodMs) override {
    running = true;
    period = periodMs;
    ++starts;
  }
  void Stop() override { running = false; }

  bool running = false;
  std::uint32_t period = 0;
  int starts = 0;
};

// A drawing area with a surface of the real box's size, so a test sees exactly what a tick drew.
class FakeDrawingArea : public DrawingArea {
 public:
  static constexpr std::int32_t kWidth = 397;
  static constexpr std::int32_t kHeight = 302;

  FakeDrawingArea() { surface.SetSize(kWidth, kHeight); }

  void DrawFrame(const TBitmap& frame, const TRect& rect) override {
    surface.Canvas().CopyRect(rect, frame.Canvas(), rect);
    ++frames;
  }
  void RequestWidth(std::int32_t width) override {
    if (width != kWidth) Clear();
  }
  void RequestHeight(std::int32_t height) override {
    if (height != kHeight) Clear();
  }
  void Clear() {
    surface.Canvas().Brush.Color = kBackground;
    surface.Canvas().FillRect(Rect(0, 0, kWidth, kHeight));
    ++clears;
  }

  static constexpr TColor kBackground = 0x808080;
  TBitmap surface;
  int frames = 0;
  int clears = 0;
};

// The main window's controls at their initial texts, wired to a fresh viewer state.
struct Rig {
  ViewerState state;
  FakeText EWidth{"29"}, EHeight{"29"}, Edit1{"30"}, Edit2{"0"}, Lkol{"18"};
  FakeButton BitBtn1;
  FakeTimerBackend backend;
  TTimer Timer_Game{backend, 30};
  FakeDrawingArea GameBox;
  Playback playback{state, PlaybackControls{EWidth, EHeight, Edit1, Edit2, Lkol, BitBtn1, Timer_Game, GameBox}};

  // A strip whose cell i (of the given width) is filled with CellColour(i), over its whole height.
  void LoadStrip(std::int32_t width, std::int32_t height, std::int32_t cellWidth) {
    state.StripBitmap.SetSize(width, height);
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t y = 0; y < height; ++y) state.StripBitmap.ScanLine(y)[x] = PixelOf(CellColour(x / cellWidth));
    state.StripWidth = width;
    state.StripHeight = height;
  }
  static TColor CellColour(std::int32_t cell) { return 0x102030 + 0x010101 * TColor(cell); }
};

}  // namespace flipstrip::testing
