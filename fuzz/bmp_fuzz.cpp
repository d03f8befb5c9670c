// The BMP reader on any bytes, with the fuzzers' small pixel budget.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/bmp/bmp_reader.h"
#include "tests/support/fuzz_budget.h"
#include "tests/support/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return flipstrip::testing::CheckOneInput([&](flipstrip::TBitmap& out) {
    flipstrip::DecodeBmp(std::span(data, size), out, {.maxPixels = flipstrip::testing::kFuzzPixelBudget});
  });
}
