#include "engine/tag_cycle.h"

#include <algorithm>
#include <numeric>

namespace flipstrip {

namespace {

// from, from + 1, ..., to; none when to is below from.
std::vector<std::int32_t> Run(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> frames(std::size_t(std::max<std::int64_t>(std::int64_t{to} - from + 1, 0)));
  std::iota(frames.begin(), frames.end(), from);
  return frames;
}

// The way back of a ping-pong that went along frames: its inner frames in the other order, so that
// neither end is shown twice in a row.
void AppendWayBack(std::vector<std::int32_t>& frames) {
  if (frames.size() > 2) frames.insert(frames.end(), frames.rbegin() + 1, frames.rend() - 1);
}

}  // namespace

std::vector<std::int32_t> TagCycle(const SheetTag& tag) {
  std::vector<std::int32_t> frames = Run(tag.from, tag.to);
  const bool backward = tag.direction == TagDirection::kReverse || tag.direction == TagDirection::kPingPongReverse;
  if (backward) std::reverse(frames.begin(), frames.end());
  if (tag.direction == TagDirection::kPingPong || tag.direction == TagDirection::kPingPongReverse)
    AppendWayBack(frames);
  return frames;
}

std::vector<std::int32_t> AllFramesCycle(std::int32_t frameCount) {
  return Run(0, frameCount - 1);
}

const SheetTag* FindTag(std::span<const SheetTag> tags, std::string_view name) {
  const auto found = std::find_if(tags.begin(), tags.end(), [&](const SheetTag& tag) { return tag.name == name; });
  return found == tags.end() ? nullptr : &*found;
}

}  // namespace flipstrip
