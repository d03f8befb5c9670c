#pragma once

#include <cstdint>

namespace flipstrip::testing {

// The most pixels a fuzz target decodes, and the replay of what it found. A few bytes may declare a
// run-length picture of the program's largest size, and under the fuzzer's sanitizers filling it
// takes longer than the fuzzer allows one input; a few million pixels keep every input quick while
// still reaching every path of the readers.
inline constexpr std::uint64_t kFuzzPixelBudget = std::uint64_t{4} << 20;

}  // namespace flipstrip::testing
