#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/exceptions.h"

namespace flipstrip::testing {

// A fuzz target's one check, for a reader run by decode(out): any bytes give a picture or a clean
// refusal with its reason; never a crash, a read or write out of bounds, a stray exception, or a
// pixel left unwritten (AddressSanitizer fills fresh memory with a byte that is not 0xFF, so an
// unwritten pixel shows as not opaque). Anything else stops the fuzzer.
template <typename Decode>
int CheckOneInput(Decode&& decode) {
  TBitmap out;
  try {
    decode(out);
  } catch (const Exception& error) {
    if (error.Reason() == Refusal::kNone) __builtin_trap();
    return 0;
  }
  if (out.Width() <= 0 || out.Height() <= 0) __builtin_trap();
  for (std::int32_t y = 0; y < out.Height(); ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x)
      if (out.PixelAt(x, y) >> 24 != 0xFF) __builtin_trap();
  return 0;
}

}  // namespace flipstrip::testing
