#pragma once

#include <cstdint>

#include "app/export/animation.h"
#include "engine/viewer_state.h"

namespace flipstrip {

// The most an export's frames may take together, at their own size (the zoom blows them up only as
// they are written), counted as if no two in a row were alike, each with
// kRecordedFrameOverheadBytes beside its pixels: far more than any sprite animation needs, and well
// within what a desktop has, so that a slip of the size is refused rather than swapping the machine.
// Beside them a write needs at most one zoomed frame, which must be within a bitmap's bound.
inline constexpr std::uint64_t kMaxRecordedBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kRecordedFrameOverheadBytes = 128;

// Throws what RecordCycle refuses before it records anything: EExportError when there is nothing
// to write (no sprite size applied, a sprite without pixels, no cell to play, a pause with which
// the timer never ticks: 0 or over TTimer::kLongestPeriodMs), EOutOfResources when the frames
// would pass kMaxRecordedBytes or one zoomed frame a bitmap's bound (TBitmap::kMaxBytes),
// std::invalid_argument for a zoom factor outside kMinZoom..kMaxZoom.
void CheckCycleRecordable(const ViewerState& state, std::uint32_t pauseMs, int zoom);

// One cycle of the animation exactly as the window plays it from state, with the timer's interval
// pauseMs and the drawing area at zoom: the steady cycle, which a file played in a loop repeats.
//   forward, 3 cells, delay 2:  0 0 0 1 2    backward:  2 2 2 1 0
// The frames are the engine's own ticks, on a copy of the state presenting into a RecordingArea,
// kept at the sprite's size in an animation of zoom factor zoom.
// A hold draws one cell again and again (the tick's advance only counts it down), so that cell is
// ticked once and shown for the whole hold: a hold of any length costs one frame. Frames alike in a
// row become one (Animation::Append).
//
// Over the checkerboard, or over nothing, the animation is transparent, drawn over nothing: its
// frames hold the strip's straight pixels exactly; over a plain colour it is opaque, that colour in
// its pixels. The strip's pixels are lent to the copy for
// the recording, which runs in one go on the thread that owns state, and are back in state when it
// returns, also by an exception; nothing else of state changes. Refused as CheckCycleRecordable
// says; while recording, a cycle longer than Animation::kMaxDurationMs throws EExportError, and
// memory running out EOutOfResources.
Animation RecordCycle(ViewerState& state, std::uint32_t pauseMs, int zoom);

}  // namespace flipstrip
