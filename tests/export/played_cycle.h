#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/pixel_buffer.h"
#include "shown_animation.h"
#include "tests/support/engine_fakes.h"

// What the export's tests compare a written file with: the frames the engine's own tick draws.
namespace flipstrip::testing {

// One steady cycle as the window plays it, frames alike in a row counted together.
struct Played {
  std::vector<std::vector<TPixel>> frames;
  std::vector<int> ticks;  // how many ticks each frame shows for
};

// The engine started as "Пуск" starts it, ticked past the first cycle after Start (by the engine's own
// rule of advance), then for the ticks of its steady cycle on a drawing area of the zoomed frame's
// size.
Played PlayedCycle(Rig& rig, int zoom);

// Whether a file shows the played frames, each pixel exactly, or for a quantized GIF within what
// giflib's quantizer keeps of a colour; says where it first does not.
::testing::AssertionResult ShowsThePlayedFrames(const ShownAnimation& shown, const Played& played, bool exact = true);

}  // namespace flipstrip::testing
