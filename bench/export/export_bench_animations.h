#pragma once

#include <string>
#include <vector>

#include "app/export/animation.h"

namespace flipstrip::bench {

// An animation the export benchmark writes, named as its rows are.
struct BenchAnimation {
  std::string name;
  Animation animation;
};

// The sample strip's 18 cells of 29 × 29, and 64 generated cells of 256 × 256 pixel art at 4×
// (1024 × 1024), each frame 30 ms (the window's default pause) on a black backdrop.
std::vector<BenchAnimation> MakeBenchAnimations();

}  // namespace flipstrip::bench
