// The PNG reader on any bytes, with the fuzzers' small pixel budget: the chunks, the gathering and
// inflating of the image data (in one call or as it is read), the filters and the pixels.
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
