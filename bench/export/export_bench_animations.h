#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/export/animation.h"
#include "engine/viewer_state.h"

namespace flipstrip::bench {

// A strip the export benchmark exports, named as its rows are: the viewer state with its size
// applied, as the window has it, the drawing area's zoom, and the cycle recorded from it once, its
// frames at the sprite's size.
struct BenchAnimation {
  std::string name;
  std::unique_ptr<ViewerState> state;
  std::uint32_t pauseMs;
  int zoom;
  Animation animation;
};

// The sample strip's 18 cells of 29 × 29, and a strip of 64 generated cells of 256 × 256 pixel art
// at 4× (1024 × 1024), each frame 30 ms (the window's default pause) on a black backdrop.
std::vector<BenchAnimation> MakeBenchAnimations();

}  // namespace flipstrip::bench
