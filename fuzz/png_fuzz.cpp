// The PNG reader on any bytes, with the fuzzers' small pixel budget; libpng's own faults would show
// as ours, since it reads and inflates what the reader hands on.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/png/png_reader.h"
#include "tests/support/fuzz_budget.h"
#include "tests/support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return flipstrip::testing::CheckOneInput([&](flipstrip::TBitmap& out) {
    flipstrip::DecodePng(std::span(data, size), out, {.maxPixels = flipstrip::testing::kFuzzPixelBudget});
  });
}
