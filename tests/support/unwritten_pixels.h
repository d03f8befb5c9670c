#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/bitmap.h"

// Telling a pixel a reader left unwritten from one it wrote, shared by the tests and the fuzz
// targets.
namespace flipstrip::testing {

// Whether a pixel is premultiplied: no colour channel above its alpha.
constexpr bool IsPremultiplied(TPixel pixel) {
  const TPixel alpha = pixel >> 24;
  return (pixel >> 16 & 0xFF) <= alpha && (pixel >> 8 & 0xFF) <= alpha && (pixel & 0xFF) <= alpha;
}

// A pixel no reader ever writes: alpha 0 under a colour, so neither opaque nor premultiplied.
inline constexpr TPixel kUnwrittenPixel = 0x00C0FFEEu;

// Decodes twice into the same bitmap, the second time over a buffer filled with kUnwrittenPixel: the
// same size reuses the buffer, so a pixel the reader leaves unwritten shows. (A fresh buffer cannot
// show it: the system's are zero, a valid transparent pixel, and a sanitizer's fill repeats one byte,
// which is premultiplied too.)
template <typename Decode>
void DecodeOverUnwrittenPixels(TBitmap& out, Decode&& decode) {
  decode(out);
  std::fill_n(out.ScanLine(0), std::size_t(out.Width()) * std::size_t(out.Height()), kUnwrittenPixel);
  decode(out);
}

}  // namespace flipstrip::testing
