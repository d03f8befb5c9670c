#include "engine/play_cycle.h"

#include <algorithm>

namespace flipstrip {

namespace {

// The playback counters are signed 32-bit. Sums are formed in 64 bits and wrapped back, as the
// machine would, so that a pasted extreme value gives an odd cell, never undefined behaviour.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }

// The cell where a cycle begins: the first forward, the last backward.
std::int32_t CycleStart(std::int32_t count, std::int32_t step) { return step < 0 ? count - 1 : 0; }

}  // namespace

bool WrapFrameIndex(Playhead& head, std::int32_t count) {
  bool wrapped = false;
  if (head.FrameIndex >= count) {
    head.FrameIndex = 0;
    wrapped = true;
  }
  // A test of its own: with no cells at all, a wrap to the last cell lands on -1.
  if (head.FrameIndex < 0) {
    head.FrameIndex = Wrapped(std::int64_t{count} - 1);
    wrapped = true;
  }
  return wrapped;
}

bool AdvancePlayhead(Playhead& head, std::int32_t count, const PlaySettings& settings) {
  if (!settings.PingPong) head.Returning = false;
  const bool moves = head.DelayLeft <= 0;
  if (moves) {
    const std::int32_t heading = head.Returning ? -settings.Step : settings.Step;
    head.FrameIndex = Wrapped(std::int64_t{head.FrameIndex} + heading);
  } else {
    --head.DelayLeft;
  }
  bool begins = WrapFrameIndex(head, count);
  if (begins) {
    head.Returning = false;
  } else if (moves && settings.PingPong && count > 1) {
    const std::int32_t start = CycleStart(count, settings.Step);
    const std::int32_t turn = CycleStart(count, -settings.Step);
    if (!head.Returning && head.FrameIndex == turn) {
      head.Returning = true;
    } else if (head.Returning && head.FrameIndex == start) {
      head.Returning = false;
      begins = true;
    }
  }
  if (begins) head.DelayLeft = settings.RepeatDelay;
  return begins;
}

std::uint64_t SteadyCycleLength(std::int32_t count, const PlaySettings& settings) {
  if (count <= 0) return 0;
  if (!settings.PingPong || count < 3) return std::uint64_t(count);
  return 2 * std::uint64_t(count) - 2;
}

std::vector<CycleFrame> SteadyCycle(const CellSource& cells, const PlaySettings& settings) {
  const std::int32_t count = cells.Count();
  std::vector<CycleFrame> cycle;
  if (count <= 0) return cycle;
  const std::uint64_t length = SteadyCycleLength(count, settings);
  cycle.reserve(length);
  // Just after a cycle began, its hold counted down: what is left of it is the first frame's
  // length.
  Playhead head;
  head.FrameIndex = CycleStart(count, settings.Step);
  const std::uint64_t heldTicks = std::uint64_t(std::max(settings.RepeatDelay, 0)) + 1;
  cycle.push_back({head.FrameIndex, heldTicks * cells.DurationMs(head.FrameIndex)});
  // Bounded by the length, so that a step other than 1 or -1 cannot loop for ever.
  while (cycle.size() < length && !AdvancePlayhead(head, count, settings))
    cycle.push_back({head.FrameIndex, cells.DurationMs(head.FrameIndex)});
  return cycle;
}

}  // namespace flipstrip
