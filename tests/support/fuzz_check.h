#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "tests/support/unwritten_pixels.h"

namespace flipstrip::testing {

// A fuzz target's one check, for a reader run by decode(out): any bytes give a picture or a clean
// refusal with its reason; never a crash, a read or write out of bounds, a stray exception, or a
// pixel left unwritten (see DecodeOverUnwrittenPixels). Every pixel must be valid (no colour under
// alpha 0), and the bitmap's Opaque() flag true exactly when every alpha is 0xFF.
// Anything else stops the fuzzer.
template <typename Decode>
int CheckOneInput(Decode&& decode) {
  TBitmap out;
  try {
    DecodeOverUnwrittenPixels(out, decode);
  } catch (const Exception& error) {
    if (error.Reason() == Refusal::kNone) __builtin_trap();
    return 0;
  }
  if (out.Width() <= 0 || out.Height() <= 0) __builtin_trap();
  bool opaque = true;
  for (std::int32_t y = 0; y < out.Height(); ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x) {
      const TPixel pixel = out.PixelAt(x, y);
      if (!IsValidPixel(pixel)) __builtin_trap();
      opaque = opaque && pixel >> 24 == 0xFF;
    }
  if (out.Opaque() != opaque) __builtin_trap();
  return 0;
}

}  // namespace flipstrip::testing
