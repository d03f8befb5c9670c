#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/sheet_data/sheet_data.h"

namespace flipstrip {

// The order in which an animation of a sheet shows its frames when it loops by itself, as the sprite
// tool that wrote the file plays a tag in a loop. Each is one cycle: the shortest run of frame
// numbers that, repeated, shows the whole loop, from the frame the animation starts on.
//
//   tag 2..5      forward           2 3 4 5                 2 3 4 5 2 3 4 5 ...
//                 reverse           5 4 3 2                 5 4 3 2 5 4 3 2 ...
//                 pingpong          2 3 4 5 4 3             2 3 4 5 4 3 2 3 4 5 4 3 ...
//                 pingpong_reverse  5 4 3 2 3 4             5 4 3 2 3 4 5 4 3 2 3 4 ...
//
// A ping-pong shows each end once per turn. The tag's repeat count plays no part: the tool plays a
// tag chosen to loop on and on whatever its count, which only says how often its timeline plays
// the tag before going on past it.
std::vector<std::int32_t> TagCycle(const SheetTag& tag);

// Every frame of the sheet in the file's order: what plays without a tag.
std::vector<std::int32_t> AllFramesCycle(std::int32_t frameCount);

// The first of the tags with that name, as a name used twice plays the first; nullptr when no tag
// has it.
const SheetTag* FindTag(std::span<const SheetTag> tags, std::string_view name);

}  // namespace flipstrip
