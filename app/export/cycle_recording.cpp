/*
 * Checks that a sprite sheet's cycle can be recorded, then records it as an Animation of frames at
 * the sprite's own size. CheckCycleRecordable refuses, before anything is drawn, a zoom out of
 * range, an empty sprite size, no playing cells, a zoomed frame too large for a bitmap, a cycle
 * past kMaxRecordedBytes and a cell whose duration is zero or too long for the timer. RecordCycle
 * runs those checks, then draws each step of SteadyCycle into one bitmap and appends it with its
 * duration.
 */
#include "app/export/cycle_recording.h"

#include <stdexcept>
#include <string>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "engine/play_cycle.h"
#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/pixel_zoom.h"
#include "platform/timer.h"

namespace flipstrip {

namespace {

// Why no cell plays: the sheet's margins when a cell would fit without them, else the size.
[[noreturn]] void ThrowNoCells(const TBitmap& strip, const PlaySettings& settings) {
  const SheetSpacing spacing = AtLeastZero(settings.Layout.Spacing);
  PlaySettings unspaced = settings;
  unspaced.Layout.Spacing = {};
  // If clearing the spacing lets some cell play, the margins are what left none, so the message
  // names them; otherwise the sprite size is the reason.
  if (CellsPlayed(unspaced.Layout, CountGrid(unspaced, strip.Width(), strip.Height())) > 0)
    throw EExportError(FormatMessage(messages::kNoCellsInsideMargins,
                                     std::to_string(spacing.MarginLeft) + "," + std::to_string(spacing.MarginTop)));
  throw EExportError(messages::kNoCells);
}

}  // namespace

void CheckCycleRecordable(const TBitmap& strip, const CellSource& cells, const PlaySettings& settings) {
  if (settings.Zoom < kMinZoom || settings.Zoom > kMaxZoom) throw std::invalid_argument("a zoom factor is 1 to 8");
  if (settings.SpriteWidth <= 0) throw EExportError(messages::kNoSpriteSize);
  if (settings.SpriteHeight <= 0)
    throw EExportError(FormatMessage(messages::kEmptySprite, std::to_string(settings.SpriteWidth) + "x" +
                                                                 std::to_string(settings.SpriteHeight)));
  const std::int32_t count = cells.Count();
  if (count <= 0) ThrowNoCells(strip, settings);

  // The one zoomed frame an encoder may need whole.
  TBitmap::CheckSize(std::int64_t{settings.SpriteWidth} * settings.Zoom,
                     std::int64_t{settings.SpriteHeight} * settings.Zoom);
  const std::uint64_t framePixels = std::uint64_t(settings.SpriteWidth) * std::uint64_t(settings.SpriteHeight);
  const std::uint64_t frameBytes = framePixels * sizeof(TPixel) + kRecordedFrameOverheadBytes;
  // Dividing the limit by a frame's bytes, rather than multiplying the frame count by them, keeps
  // the comparison from overflowing.
  if (SteadyCycleLength(count, settings) > kMaxRecordedBytes / frameBytes) throw EOutOfResources(messages::kOutOfResources);
  for (std::int32_t cell = 0; cell < count; ++cell) {
    const std::uint32_t durationMs = cells.DurationMs(cell);
    if (durationMs == 0 || durationMs > TTimer::kLongestPeriodMs)
      throw EExportError(FormatMessage(messages::kNoPause, std::to_string(durationMs)));
  }
}

Animation RecordCycle(const TBitmap& strip, const CellSource& cells, const PlaySettings& settings) {
  CheckCycleRecordable(strip, cells, settings);
  const bool transparent = settings.Backdrop.kind != TBackdrop::Kind::kColour;
  PlaySettings drawing = settings;
  // A transparent recording is drawn over a clear backdrop so that its background stays
  // transparent; only a colour backdrop is drawn into the frames.
  if (transparent) drawing.Backdrop = TBackdrop::Clear();
  Animation animation(settings.SpriteWidth, settings.SpriteHeight, transparent, settings.Zoom);

  // The same bitmap is redrawn for each step of the cycle.
  TBitmap frame;
  frame.SetSize(settings.SpriteWidth, settings.SpriteHeight);
  const TRect frameRect = Rect(0, 0, settings.SpriteWidth, settings.SpriteHeight);
  for (const CycleFrame& shown : SteadyCycle(cells, settings)) {
    cells.Draw(frame, frameRect, drawing, strip, shown.cell);
    animation.Append(frame, shown.durationMs);
  }
  return animation;
}

}  // namespace flipstrip
