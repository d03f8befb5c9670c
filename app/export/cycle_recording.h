#pragma once

#include <cstdint>

#include "app/export/animation.h"
#include "engine/cell_source.h"
#include "engine/play_settings.h"
#include "engine/viewer_state.h"
#include "platform/bitmap.h"

namespace flipstrip {

// The most an export's frames may take together, at their own size (the zoom blows them up only as
// they are written), counted as if no two in a row were alike, each with
// kRecordedFrameOverheadBytes beside its pixels: far more than any sprite animation needs, and well
// within what a desktop has, so that a slip of the size is refused rather than swapping the machine.
inline constexpr std::uint64_t kMaxRecordedBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kRecordedFrameOverheadBytes = 128;

// Throws what RecordCycle refuses before it records anything: EExportError when there is nothing
// to write (no sprite size applied, a sprite without pixels, no cell of strip to play, named by its
// cause (the size, or the sheet's margins), a
// cell that shows for no time or for longer than the timer can wait: 0 or over
// TTimer::kLongestPeriodMs), EOutOfResources when the frames would pass kMaxRecordedBytes or one
// zoomed frame a bitmap's bound (TBitmap::kMaxBytes), std::invalid_argument for a zoom factor
// outside kMinZoom..kMaxZoom.
void CheckCycleRecordable(const TBitmap& strip, const CellSource& cells, const PlaySettings& settings);

// One cycle of the animation exactly as the window plays cells of strip with settings: the steady
// cycle (SteadyCycle), which a file played in a loop repeats, each frame composed as the tick
// composes it (CellSource::Draw), kept at the sprite's size in an animation of the settings' zoom.
// Frames alike in a row become one (Animation::Append).
//
// Over the checkerboard, or over nothing, the animation is transparent, drawn over nothing, so that
// its frames hold the strip's own straight pixels exactly; over a plain colour it is opaque, that colour in its
// pixels. Refused as CheckCycleRecordable says; while recording, a cycle longer than
// Animation::kMaxDurationMs throws EExportError, and memory running out EOutOfResources.
Animation RecordCycle(const TBitmap& strip, const CellSource& cells, const PlaySettings& settings);

// What the state plays, as the window shows it.
inline Animation RecordCycle(const ViewerState& state) {
  return RecordCycle(state.StripBitmap, CellsOf(state), state.Settings());
}

}  // namespace flipstrip
