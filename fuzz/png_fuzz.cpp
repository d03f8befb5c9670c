// Any bytes give a picture or a clean refusal: never a crash, a read or write out of bounds, a leak,
// an exception other than ours, or a pixel left unwritten (AddressSanitizer fills fresh memory with
// a byte that is not 0xFF, so an unwritten pixel shows as not opaque).
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/exceptions.h"
#include "platform/png/png_reader.h"
#include "tests/support/fuzz_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  flipstrip::DecodeOptions options;
  options.maxPixels = flipstrip::testing::kFuzzPixelBudget;
  flipstrip::TBitmap out;
  try {
    flipstrip::DecodePng(std::span(data, size), out, options);
  } catch (const flipstrip::Exception& error) {
    if (error.Reason() == flipstrip::Refusal::kNone) __builtin_trap();
    return 0;
  }
  if (out.Width() <= 0 || out.Height() <= 0) __builtin_trap();
  for (std::int32_t y = 0; y < out.Height(); ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x)
      if (out.PixelAt(x, y) >> 24 != 0xFF) __builtin_trap();
  return 0;
}
