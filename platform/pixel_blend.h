#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixel_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The arithmetic of premultiplied pixels, shared by the PNG reader, which multiplies colours by
// their alpha, and by drawing, which puts one pixel over another.
namespace flipstrip {

// round(c·a / 255) for 8-bit c and a, exactly: the classic divide-by-255 that never meets a tie.
constexpr std::uint32_t MultiplyRounded(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

#if defined(__SSE2__)
// MultiplyRounded in each of eight 16-bit lanes of values and factors, both at most 255: the high
// half of t·257 is (t + t / 256) / 256, rounded down, for every 16-bit t.
inline __m128i MultiplyRoundedLanes(__m128i values, __m128i factors) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(values, factors), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}
#endif

// Source pixel over dest pixel, both premultiplied: source + round(dest·(255 − alpha of source) / 255)
// in each channel, alpha included, saturating at 255 for a source that is not premultiplied.
constexpr TPixel BlendPixel(TPixel source, TPixel dest) {
  const std::uint32_t rest = 255 - (source >> 24);
  TPixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum = (source >> shift & 0xFF) + MultiplyRounded(dest >> shift & 0xFF, rest);
    out |= (sum < 255 ? sum : 255) << shift;
  }
  return out;
}

// A rectangle of source pixels and the one of dest pixels it goes over, each from its first pixel,
// a stride of pixels from one row to the next.
struct PixelRows {
  const TPixel* source;
  std::size_t sourceStride;
  TPixel* dest;
  std::size_t destStride;
  std::size_t width, height;
};

// A backdrop that repeats every kPatternPeriod pixels along a row, held twice over, so that the
// pixels from any place in the period on can be read in one go: pixel x of a row whose pattern
// starts at phase is pixels[(phase + x) % kPatternPeriod].
inline constexpr std::size_t kPatternPeriod = 16;
struct RowPattern {
  TPixel pixels[2 * kPatternPeriod];
};

// Puts the source pixels over the pattern, writing dest without reading it: dest pixel x of each
// row becomes BlendPixel(source pixel x, the pattern's pixel x from phase on). The same result as
// filling dest with the pattern and blending the source over it, in one pass. Allocates nothing.
void BlendRowsOverPattern(const PixelRows& rows, const RowPattern& pattern, std::size_t phase);

// Puts the source pixels over the dest pixels as BlendPixel does, taking opaque source pixels as a
// copy and transparent ones (0) as nothing to do, a vector of them at a time: in 16, 32 or 64-byte
// registers as the processor has them (see vector_level.h). Allocates nothing.
void BlendRows(const PixelRows& rows);

}  // namespace flipstrip
