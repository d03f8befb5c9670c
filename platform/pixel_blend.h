#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixel_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The arithmetic of drawing straight pixels: premultiplying a colour by its alpha as it is drawn,
// and putting one pixel over another.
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

// A straight pixel premultiplied: each colour channel MultiplyRounded by the alpha, the alpha kept.
// Over black, a pixel shows as exactly this.
constexpr TPixel Premultiplied(TPixel straight) {
  const std::uint32_t alpha = straight >> 24;
  return alpha << 24 | MultiplyRounded(straight >> 16 & 0xFF, alpha) << 16 |
         MultiplyRounded(straight >> 8 & 0xFF, alpha) << 8 | MultiplyRounded(straight & 0xFF, alpha);
}

// The straight pixel that premultiplies back to a premultiplied one (no channel above its alpha):
// each channel round(c·255 / a), which MultiplyRounded takes back to c; alpha 0 gives 0.
constexpr TPixel StraightOf(TPixel premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0) return 0;
  const auto channel = [alpha](std::uint32_t value) { return (value * 0xFF + alpha / 2) / alpha; };
  return alpha << 24 | channel(premultiplied >> 16 & 0xFF) << 16 | channel(premultiplied >> 8 & 0xFF) << 8 |
         channel(premultiplied & 0xFF);
}

// A straight source pixel over a dest pixel: onto a transparent dest pixel (0), the source as it is;
// onto any other, the source premultiplied, p, and p + round(d·(255 − alpha of source) / 255) in each
// channel, alpha included, which never passes 255. So an opaque source pixel is copied, one of alpha
// 0 leaves dest as it was, and over an opaque dest pixel the result is opaque. A dest pixel that is
// only part transparent is taken as it is, which makes no defined mixture: nothing draws over one.
constexpr TPixel BlendPixel(TPixel source, TPixel dest) {
  if (dest == 0) return source;
  const TPixel premultiplied = Premultiplied(source);
  const std::uint32_t rest = 255 - (source >> 24);
  TPixel out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= ((premultiplied >> shift & 0xFF) + MultiplyRounded(dest >> shift & 0xFF, rest)) << shift;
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

// An opaque backdrop that repeats every kPatternPeriod pixels along a row, held twice over, so that
// the pixels from any place in the period on can be read in one go: pixel x of a row whose pattern
// starts at phase is pixels[(phase + x) % kPatternPeriod]. Beside the pixels, the parts of them the
// vector paths multiply: red and blue, and green moved up to where a pixel's alpha lane begins; and
// whether every pixel is a grey, whose three channels go alike (black, white, the checkerboard).
inline constexpr std::size_t kPatternPeriod = 16;
struct RowPattern {
  TPixel pixels[2 * kPatternPeriod];
  TPixel redBlue[2 * kPatternPeriod];    // pixel & 0x00FF00FF
  TPixel greenHigh[2 * kPatternPeriod];  // (pixel & 0x0000FF00) << 8
  bool grey;
};

// The pattern that repeats the opaque pixels of period.
RowPattern PatternOfPeriod(const TPixel (&period)[kPatternPeriod]);

// Puts the source pixels over the pattern, writing dest without reading it: dest pixel x of each
// row becomes BlendPixel(source pixel x, the pattern's pixel x from phase on). The same result as
// filling dest with the pattern and blending the source over it, in one pass. Allocates nothing.
void BlendRowsOverPattern(const PixelRows& rows, const RowPattern& pattern, std::size_t phase);

// Puts the source pixels over the dest pixels as BlendPixel does, taking runs of opaque source
// pixels as a copy and of transparent ones (0) as nothing to do, a vector of them at a time: in 16,
// 32 or 64-byte registers as the processor has them (see vector_level.h). Allocates nothing.
void BlendRows(const PixelRows& rows);

}  // namespace flipstrip
