/*
 * Records one steady cycle of the engine's playback as drawn frames, for comparison with a decoded
 * file. PlayedCycle zooms the rig's drawing surface, starts playback and ticks past the first
 * cycle. It then ticks once per pause of the steady cycle, copying the surface after each tick.
 * ShowsThePlayedFrames compares a ShownAnimation with that record.
 */
#include "played_cycle.h"

#include <algorithm>

#include "engine/play_cycle.h"

#include "tests/support/picture_checks.h"

namespace flipstrip::testing {

Played PlayedCycle(Rig& rig, int zoom) {
  rig.GameBox.zoom = zoom;
  rig.GameBox.surface.SetSize(rig.state.SpriteWidth * zoom, rig.state.SpriteHeight * zoom);
  rig.playback.StartOrStop();
  // Past the first cycle after Start, which is not held: up to the tick whose advance begins one.
  Playhead ahead = rig.state.Head();
  int ticksBefore = 1;
  while (!AdvancePlayhead(ahead, rig.state.SpriteCount, rig.state.Settings())) ++ticksBefore;
  for (int tick = 0; tick < ticksBefore; ++tick) rig.playback.Tick();
  std::uint64_t cycleTicks = 0;
  for (const CycleFrame& frame : SteadyCycle(CellsOf(rig.state), rig.state.Settings()))
    cycleTicks += frame.durationMs / rig.state.PauseMs;
  Played played;
  const TBitmap& shown = rig.GameBox.surface;
  for (std::uint64_t tick = 0; tick < cycleTicks; ++tick) {
    rig.playback.Tick();
    // Reads width × height pixels from the first scan line onward, treating the bitmap as one
    // contiguous block.
    std::vector<TPixel> frame(shown.ScanLine(0), shown.ScanLine(0) + std::size_t(shown.Width()) * shown.Height());
    // A frame equal to the previous one only lengthens it, so a frame held three ticks gives one
    // entry with ticks 3.
    if (!played.frames.empty() && played.frames.back() == frame) {
      ++played.ticks.back();
    } else {
      played.frames.push_back(std::move(frame));
      played.ticks.push_back(1);
    }
  }
  return played;
}

::testing::AssertionResult ShowsThePlayedFrames(const ShownAnimation& shown, const Played& played, bool exact) {
  // Counts are checked first, so the loop can index played and shown frames alike.
  if (shown.frames.size() != played.frames.size())
    return ::testing::AssertionFailure() << shown.frames.size() << " frames shown, " << played.frames.size()
                                         << " played";
  // giflib's median cut brings the colours of these tests within a few steps of each channel; a
  // wrong index is off by far more.
  constexpr int kQuantizedDistance = 48;
  for (std::size_t f = 0; f < played.frames.size(); ++f)
    for (std::size_t at = 0; at < played.frames[f].size(); ++at) {
      const TPixel seen = shown.frames[f].at(at), drawn = played.frames[f][at];
      // The error position comes from the flat index, so index 35 at width 16 is pixel (3, 2).
      if (exact ? seen != drawn : ChannelDistance(seen, drawn) > kQuantizedDistance)
        return ::testing::AssertionFailure() << "frame " << f << ", pixel (" << at % std::size_t(shown.width) << ", "
                                             << at / std::size_t(shown.width) << "): shown " << HexPixel(seen)
                                             << ", drawn " << HexPixel(drawn);
    }
  return ::testing::AssertionSuccess();
}

}  // namespace flipstrip::testing
