#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/playback.h"
#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/pixel_zoom.h"
#include "platform/timer.h"

// Plain stand-ins for the window's controls, for the engine's tests and the tick's benchmark.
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

// A drawing area with a surface of the real box's size, so a test sees exactly what a tick drew,
// and a record of the size requests it was given. What a request does to the window is the widget's
// business, tested with the widget.
class FakeDrawingArea : public DrawingArea {
 public:
  static constexpr std::int32_t kWidth = 397;
  static constexpr std::int32_t kHeight = 302;
  static constexpr TColor kBackground = 0x808080;

  explicit FakeDrawingArea(std::int32_t width = kWidth, std::int32_t height = kHeight) {
    surface.SetSize(width, height);
  }

  // Copies as the window's area does, at its zoom.
  void DrawFrame(const TBitmap& frame, const TRect& rect) override {
    CopyRectZoomed(surface, frame, rect, zoom);
    ++frames;
  }
  void RequestWidth(std::int32_t width) override { widthRequests.push_back(width); }
  void RequestHeight(std::int32_t height) override { heightRequests.push_back(height); }

  // Paints the whole surface kBackground, so a test can see every pixel a tick draws.
  void PaintBackground() {
    surface.Canvas().Brush.Color = kBackground;
    surface.Canvas().FillRect(Rect(0, 0, surface.Width(), surface.Height()));
  }

  TBitmap surface;
  int zoom = 1;
  int frames = 0;
  std::vector<std::int32_t> widthRequests;
  std::vector<std::int32_t> heightRequests;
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

  // A sheet whose cell of column c and row r (of the given size, placed by spacing) is filled with
  // SheetColour(c, r), cells cut off at the strip's edges included; margins and gaps are
  // kSpacingColour. Worked out here on its own, not by the engine's geometry.
  void LoadSheet(std::int32_t width, std::int32_t height, std::int32_t cellWidth, std::int32_t cellHeight,
                 const SheetSpacing& spacing = {}) {
    state.StripBitmap.SetSize(width, height);
    const auto cellOf = [](std::int32_t at, std::int32_t margin, std::int32_t size, std::int32_t gap) {
      const std::int32_t offset = at - margin;
      return offset < 0 || offset % (size + gap) >= size ? -1 : offset / (size + gap);
    };
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        const std::int32_t column = cellOf(x, spacing.MarginLeft, cellWidth, spacing.GapX);
        const std::int32_t row = cellOf(y, spacing.MarginTop, cellHeight, spacing.GapY);
        state.StripBitmap.ScanLine(y)[x] =
            PixelOf(column < 0 || row < 0 ? kSpacingColour : SheetColour(column, row));
      }
    state.StripWidth = width;
    state.StripHeight = height;
  }
  static constexpr TColor kSpacingColour = 0xFFFFFF;
  static TColor SheetColour(std::int32_t column, std::int32_t row) {
    return 0x204060 + 0x000100 * TColor(row) + 0x000001 * TColor(column);
  }
};

}  // namespace flipstrip::testing
