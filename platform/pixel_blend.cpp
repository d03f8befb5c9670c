#include "platform/pixel_blend.h"

#include "platform/pixel_stores.h"
#include "platform/vector_level.h"

namespace flipstrip {

namespace {

// One by one, from pixel i of a row on.
void BlendTail(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count) {
  for (; i < count; ++i) {
    const TPixel pixel = source[i];
    if (pixel >> 24 == 0xFF)
      dest[i] = pixel;
    else if (pixel != 0)
      dest[i] = BlendPixel(pixel, dest[i]);
  }
}

// One by one over the pattern, from pixel i of a row on.
void BlendTailOverPattern(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count, const TPixel* pattern,
                          std::size_t phase) {
  for (; i < count; ++i) dest[i] = BlendPixel(source[i], pattern[(phase + i) % kPatternPeriod]);
}

#if FLIPSTRIP_X86_64
// Every vector path takes the red-blue and the green-alpha bytes of each pixel as two 16-bit lanes,
// so that no unpacking is needed, and multiplies both by the pixel's 255 − alpha: with byte
// shuffles, the alpha byte inverted and spread to both lanes. Each tests its pixels first: opaque
// ones are copied, transparent ones (0) leave dest as it was.

// Four pixels a step, from pixel i of a row on, with SSE2 only; returns where it stopped.
inline std::size_t BlendFours(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count) {
  const __m128i alphaMask = _mm_set1_epi32(std::int32_t(0xFF000000u));
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i* const at = reinterpret_cast<__m128i*>(dest + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alphaMask), alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(at, four);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) == 0xFFFF) continue;
    const __m128i rest = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(four, 24));
    const __m128i restPair = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
    const __m128i under = _mm_loadu_si128(at);
    const __m128i redBlue = MultiplyRoundedLanes(_mm_and_si128(under, lowBytes), restPair);
    const __m128i alphaGreen = MultiplyRoundedLanes(_mm_srli_epi16(under, 8), restPair);
    _mm_storeu_si128(at, _mm_adds_epu8(four, _mm_or_si128(redBlue, _mm_slli_epi16(alphaGreen, 8))));
  }
  return i;
}

void BlendRowsSse2(const PixelRows& rows) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    BlendTail(source, dest, BlendFours(source, dest, 0, rows.width), rows.width);
  }
}

// Four source pixels over four of the pattern's, the general rule in 16-bit lanes.
inline __m128i OverFour(__m128i four, __m128i under) {
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i rest = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(four, 24));
  const __m128i restPair = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
  const __m128i redBlue = MultiplyRoundedLanes(_mm_and_si128(under, lowBytes), restPair);
  const __m128i alphaGreen = MultiplyRoundedLanes(_mm_srli_epi16(under, 8), restPair);
  return _mm_adds_epu8(four, _mm_or_si128(redBlue, _mm_slli_epi16(alphaGreen, 8)));
}

inline std::size_t BlendFoursOverPattern(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count,
                                         const TPixel* pattern, std::size_t phase) {
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + (phase + i) % kPatternPeriod));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), OverFour(four, under));
  }
  return i;
}

void BlendRowsOverPatternSse2(const PixelRows& rows, const TPixel* pattern, std::size_t phase) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    BlendTailOverPattern(source, dest, BlendFoursOverPattern(source, dest, 0, rows.width, pattern, phase), rows.width,
                         pattern, phase);
  }
}

FLIPSTRIP_AVX2 inline __m256i MultiplyRoundedLanes(__m256i values, __m256i factors) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(values, factors), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Eight pixels a step in 32-byte registers.
FLIPSTRIP_AVX2 inline std::size_t BlendEights(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count) {
  const __m256i alphaMask = _mm256_set1_epi32(std::int32_t(0xFF000000u));
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i spreadAlpha = _mm256_setr_epi32(0x80038003, 0x80078007, 0x800B800B, 0x800F800F, 0x80038003,
                                                0x80078007, 0x800B800B, 0x800F800F);
  for (; i + 8 <= count; i += 8) {
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    __m256i* const at = reinterpret_cast<__m256i*>(dest + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(eight, alphaMask), alphaMask)) == -1) {
      _mm256_storeu_si256(at, eight);
      continue;
    }
    if (_mm256_testz_si256(eight, eight)) continue;
    const __m256i restPair = _mm256_shuffle_epi8(_mm256_xor_si256(eight, _mm256_set1_epi32(-1)), spreadAlpha);
    const __m256i under = _mm256_loadu_si256(at);
    const __m256i redBlue = MultiplyRoundedLanes(_mm256_and_si256(under, lowBytes), restPair);
    const __m256i alphaGreen = MultiplyRoundedLanes(_mm256_srli_epi16(under, 8), restPair);
    _mm256_storeu_si256(at, _mm256_adds_epu8(eight, _mm256_or_si256(redBlue, _mm256_slli_epi16(alphaGreen, 8))));
  }
  return i;
}

FLIPSTRIP_AVX2 inline __m256i OverEight(__m256i eight, __m256i under) {
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i spreadAlpha = _mm256_setr_epi32(0x80038003, 0x80078007, 0x800B800B, 0x800F800F, 0x80038003,
                                                0x80078007, 0x800B800B, 0x800F800F);
  const __m256i restPair = _mm256_shuffle_epi8(_mm256_xor_si256(eight, _mm256_set1_epi32(-1)), spreadAlpha);
  const __m256i redBlue = MultiplyRoundedLanes(_mm256_and_si256(under, lowBytes), restPair);
  const __m256i alphaGreen = MultiplyRoundedLanes(_mm256_srli_epi16(under, 8), restPair);
  return _mm256_adds_epu8(eight, _mm256_or_si256(redBlue, _mm256_slli_epi16(alphaGreen, 8)));
}

// Eight pixels a step; a row's last few in a masked step, dest being only written.
FLIPSTRIP_AVX2 void BlendRowsOverPatternAvx2(const PixelRows& rows, const TPixel* pattern, std::size_t phase) {
  const std::size_t rest = rows.width % 8;
  const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(std::int32_t(rest)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const std::size_t whole = rows.width - rest;
  const TPixel* under = pattern + (phase + whole) % kPatternPeriod;
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    for (std::size_t i = 0; i < whole; i += 8) {
      const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
      const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern + (phase + i) % kPatternPeriod));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i), OverEight(eight, below));
    }
    if (rest == 0) continue;
    const __m256i last = _mm256_maskload_epi32(reinterpret_cast<const int*>(source + whole), tail);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dest + whole), tail,
                           OverEight(last, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under))));
  }
}

FLIPSTRIP_AVX2 void BlendRowsAvx2(const PixelRows& rows) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    BlendTail(source, dest, BlendFours(source, dest, BlendEights(source, dest, 0, rows.width), rows.width),
              rows.width);
  }
}

FLIPSTRIP_AVX512_VBMI inline __m512i MultiplyRoundedLanes(__m512i values, __m512i factors) {
  const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(values, factors), _mm512_set1_epi16(128));
  return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

// Sixteen source pixels over sixteen dest pixels by the rule itself, which copies an opaque source
// pixel and keeps dest under a transparent one.
FLIPSTRIP_AVX512_VBMI inline __m512i Over(__m512i sixteen, __m512i under) {
  // Ternary logic 0x55 is not A: 255 − alpha in each alpha byte, spread to both lanes.
  const __m512i inverted = _mm512_ternarylogic_epi32(sixteen, sixteen, sixteen, 0x55);
  const __m512i restPair =
      _mm512_shuffle_epi8(inverted, _mm512_set4_epi32(0x800F800F, 0x800B800B, 0x80078007, 0x80038003));
  const __m512i redBlue = MultiplyRoundedLanes(_mm512_and_si512(under, _mm512_set1_epi16(0xFF)), restPair);
  const __m512i alphaGreen = MultiplyRoundedLanes(_mm512_srli_epi16(under, 8), restPair);
  return _mm512_adds_epu8(sixteen, _mm512_or_si512(redBlue, _mm512_slli_epi16(alphaGreen, 8)));
}

// Sixteen pixels a step in 64-byte registers. A row's last pixels are one more step that ends where
// the row does, overlapping the step before: it reads dest before anything of the row is written, so
// the pixels both cover come out the same, and its store goes last. (A masked step would leave its
// store in the way of the next loads, which cannot take bytes from it and wait for it.) Rows
// narrower than a step go in narrower ones.
FLIPSTRIP_AVX512_VBMI void BlendRowsAvx512(const PixelRows& rows) {
  const __m512i alphaMask = _mm512_set1_epi32(std::int32_t(0xFF000000u));
  const std::size_t width = rows.width;
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    if (width < 16) {
      BlendTail(source, dest, BlendFours(source, dest, BlendEights(source, dest, 0, width), width), width);
      continue;
    }
    const std::size_t last = width - 16;
    const __m512i lastPixels = Over(_mm512_loadu_si512(source + last), _mm512_loadu_si512(dest + last));
    for (std::size_t i = 0; i + 16 <= width; i += 16) {
      const __m512i sixteen = _mm512_loadu_si512(source + i);
      if (_mm512_cmpneq_epi32_mask(_mm512_and_si512(sixteen, alphaMask), alphaMask) == 0)
        _mm512_storeu_si512(dest + i, sixteen);
      else if (_mm512_test_epi32_mask(sixteen, sixteen) != 0)
        _mm512_storeu_si512(dest + i, Over(sixteen, _mm512_loadu_si512(dest + i)));
    }
    if (width % 16 != 0) _mm512_storeu_si512(dest + last, lastPixels);
  }
}
// Sixteen pixels a step; a row's last few in a masked step, dest being only written.
FLIPSTRIP_AVX512_VBMI void BlendRowsOverPatternAvx512(const PixelRows& rows, const TPixel* pattern, std::size_t phase) {
  const std::size_t rest = rows.width % 16;
  const __mmask16 tail = __mmask16((1u << rest) - 1);
  const std::size_t whole = rows.width - rest;
  // A step is as long as the pattern's period, so every step of a row lies over the same pixels.
  static_assert(kPatternPeriod == 16);
  const __m512i under = _mm512_loadu_si512(pattern + phase);
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    for (std::size_t i = 0; i < whole; i += 16)
      _mm512_storeu_si512(dest + i, Over(_mm512_loadu_si512(source + i), under));
    if (rest != 0)
      _mm512_mask_storeu_epi32(dest + whole, tail, Over(_mm512_maskz_loadu_epi32(tail, source + whole), under));
  }
}
#endif

}  // namespace

void BlendRowsOverPattern(const PixelRows& rows, const RowPattern& pattern, std::size_t phase) {
  const TPixel* pixels = pattern.pixels;
  phase %= kPatternPeriod;
#if FLIPSTRIP_X86_64
  const VectorLevel level = UsableVectorLevel();
  if (level >= VectorLevel::kAvx512Vbmi) return BlendRowsOverPatternAvx512(rows, pixels, phase);
  if (level >= VectorLevel::kAvx2) return BlendRowsOverPatternAvx2(rows, pixels, phase);
  if (level >= VectorLevel::kSse2) return BlendRowsOverPatternSse2(rows, pixels, phase);
#endif
  for (std::size_t y = 0; y < rows.height; ++y)
    BlendTailOverPattern(rows.source + y * rows.sourceStride, rows.dest + y * rows.destStride, 0, rows.width, pixels,
                         phase);
}

void BlendRows(const PixelRows& rows) {
#if FLIPSTRIP_X86_64
  const VectorLevel level = UsableVectorLevel();
  if (level >= VectorLevel::kAvx512Vbmi) return BlendRowsAvx512(rows);
  if (level >= VectorLevel::kAvx2) return BlendRowsAvx2(rows);
  if (level >= VectorLevel::kSse2) return BlendRowsSse2(rows);
#endif
  for (std::size_t y = 0; y < rows.height; ++y)
    BlendTail(rows.source + y * rows.sourceStride, rows.dest + y * rows.destStride, 0, rows.width);
}

}  // namespace flipstrip
