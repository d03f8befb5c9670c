#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/bitmap.h"

// Telling a pixel a reader left unwritten from one it wrote, shared by the tests and the fuzz
// targets.
namespace flipstrip::testing {

// Whether a reader may write a pixel: any straight colour at any alpha, but at alpha 0 only 0, as
// a colour that never shows is not kept.
constexpr bool IsValidPixel(TPixel pixel) { return pixel >> 24 != 0 || pixel == 0; }

// A pixel no reader ever writes: alpha 0 under a colour.
inline constexpr TPixel kUnwrittenPixel = 0x00C0FFEEu;

// Decodes twice into the same bitmap, the second time over a buffer filled with kUnwrittenPixel: the
// same size reuses the buffer, so a pixel the reader leaves unwritten shows. (A fresh buffer cannot
// show it: the system's are zero, a valid transparent pixel, and a sanitizer's fill repeats one byte,
// which makes a valid pixel too.)
template <typename Decode>
void DecodeOverUnwrittenPixels(TBitmap& out, Decode&& decode) {
  decode(out);
  std::fill_n(out.ScanLine(0), std::size_t(out.Width()) * std::size_t(out.Height()), kUnwrittenPixel);
  decode(out);
}

}  // namespace flipstrip::testing
