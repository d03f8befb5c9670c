#include "app/export/cycle_recording.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/recording_area.h"
#include "app/export/windowless_controls.h"
#include "engine/playback.h"
#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/pixel_zoom.h"
#include "platform/timer.h"

namespace flipstrip {

namespace {

// What the tick reads and writes, all but the bitmaps, which cannot be copied.
void CopyPlaySettings(const ViewerState& from, ViewerState& to) {
  to.StripWidth = from.StripWidth;
  to.StripHeight = from.StripHeight;
  to.SpriteWidth = from.SpriteWidth;
  to.SpriteHeight = from.SpriteHeight;
  to.SpriteCount = from.SpriteCount;
  to.Step = from.Step;
  to.FrameIndex = from.FrameIndex;
  to.RepeatDelay = from.RepeatDelay;
  to.DelayLeft = from.DelayLeft;
  to.CellRect = from.CellRect;
  to.FrameRect = from.FrameRect;
  to.Layout = from.Layout;
  to.Counted = from.Counted;
  to.Backdrop = from.Backdrop;
}

// The strip's pixels in the copy's bitmap for as long as this lives: a strip may take 256 MiB, and
// the recording only reads it.
class LentStrip {
 public:
  LentStrip(TBitmap& owner, TBitmap& borrower) noexcept : owner_(owner), borrower_(borrower) {
    borrower_.SwapPixels(owner_);
  }
  ~LentStrip() { borrower_.SwapPixels(owner_); }
  LentStrip(const LentStrip&) = delete;
  LentStrip& operator=(const LentStrip&) = delete;

 private:
  TBitmap& owner_;
  TBitmap& borrower_;
};

}  // namespace

void CheckCycleRecordable(const ViewerState& state, std::uint32_t pauseMs, int zoom) {
  if (zoom < kMinZoom || zoom > kMaxZoom) throw std::invalid_argument("a zoom factor is 1 to 8");
  if (state.SpriteWidth <= 0) throw EExportError(messages::kNoSpriteSize);
  if (state.SpriteHeight <= 0)
    throw EExportError(FormatMessage(messages::kEmptySprite,
                                     std::to_string(state.SpriteWidth) + "x" + std::to_string(state.SpriteHeight)));
  if (state.SpriteCount <= 0) throw EExportError(messages::kNoCells);
  if (pauseMs == 0 || pauseMs > TTimer::kLongestPeriodMs)
    throw EExportError(FormatMessage(messages::kNoPause, std::to_string(pauseMs)));

  // The one zoomed frame an encoder may need whole.
  TBitmap::CheckSize(std::int64_t{state.SpriteWidth} * zoom, std::int64_t{state.SpriteHeight} * zoom);
  const std::uint64_t framePixels = std::uint64_t(state.SpriteWidth) * std::uint64_t(state.SpriteHeight);
  const std::uint64_t frameBytes = framePixels * sizeof(TPixel) + kRecordedFrameOverheadBytes;
  if (std::uint64_t(state.SpriteCount) > kMaxRecordedBytes / frameBytes)
    throw EOutOfResources(messages::kOutOfResources);
}

Animation RecordCycle(ViewerState& state, std::uint32_t pauseMs, int zoom) {
  CheckCycleRecordable(state, pauseMs, zoom);
  const bool transparent = state.Backdrop.kind != TBackdrop::Kind::kColour;
  Animation animation(state.SpriteWidth, state.SpriteHeight, transparent, zoom);
  RecordingArea area(animation);
  WindowlessControls controls;

  ViewerState copy;
  CopyPlaySettings(state, copy);
  if (transparent) copy.Backdrop = TBackdrop::Clear();
  copy.FrameBitmap.SetSize(copy.SpriteWidth, copy.SpriteHeight);
  // The cycle begins with the cell a wrap lands on, the first forward and the last backward.
  copy.FrameIndex = copy.Step < 0 ? copy.SpriteCount - 1 : 0;
  copy.DelayLeft = 0;
  Playback playback(copy, controls.DrawingOn(area));

  const LentStrip lent(state.StripBitmap, copy.StripBitmap);
  const std::uint64_t heldTicks = std::uint64_t(std::max(copy.RepeatDelay, 0)) + 1;
  area.ShowFramesFor(heldTicks * pauseMs);
  playback.Tick();
  area.ShowFramesFor(pauseMs);
  for (std::int32_t tick = 1; tick < copy.SpriteCount; ++tick) playback.Tick();
  return animation;
}

}  // namespace flipstrip
