#pragma once

#include <cstdint>
#include <vector>

#include "engine/cell_source.h"
#include "engine/play_settings.h"

namespace flipstrip {

// The one rule of what plays: moves the playhead on by one tick among count cells. Returns true
// when a cycle begins, which is when the hold starts counting.
//
// Plain play wraps; the hold applies to the cell the wrap lands on, cell 0 forward, the last cell
// backward:
//   forward, 3 cells, delay 2:   0 1 2 0 0 0 1 2 0 0 0 ...
//   backward:                    0 2 2 2 1 0 2 2 2 1 0 ...
// Ping-pong turns at the far end without drawing it twice, and a cycle begins when it is back:
//   forward, 4 cells, delay 2:   0 1 2 3 2 1 0 0 0 1 2 3 2 1 0 0 0 ...
//   backward:                    0 3 3 3 2 1 0 1 2 3 3 3 2 1 ...
// A step or ping-pong switched during play takes effect here, at the next advance.
bool AdvancePlayhead(Playhead& head, std::int32_t count, const PlaySettings& settings);

// Brings FrameIndex back among count cells from either end, as a wrap does; says whether it had to.
// With no cells at all, backward play settles on cell -1, a black frame.
bool WrapFrameIndex(Playhead& head, std::int32_t count);

// One frame of a cycle: a cell and how long it shows.
struct CycleFrame {
  std::int32_t cell = 0;
  std::uint64_t durationMs = 0;
  friend bool operator==(const CycleFrame&, const CycleFrame&) = default;
};

// The steady cycle that playback repeats, by AdvancePlayhead's rule: from the cell where a cycle
// begins, held as a wrap holds it, to the last tick before the next cycle begins. The hold draws
// one cell again and again, so it is one frame that lasts its ticks together:
//   forward, 3 cells, delay 2:  0 (3 ticks) 1 2        backward:  2 (3 ticks) 1 0
// Empty without cells. The list has at most twice the cells.
std::vector<CycleFrame> SteadyCycle(const CellSource& cells, const PlaySettings& settings);

// How many frames SteadyCycle gives, without making them.
std::uint64_t SteadyCycleLength(std::int32_t count, const PlaySettings& settings);

}  // namespace flipstrip
