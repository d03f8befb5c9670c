#include "platform/pixel_blend.h"

#include "platform/pixel_stores.h"
#include "platform/vector_level.h"

namespace flipstrip {

RowPattern PatternOfPeriod(const TPixel (&period)[kPatternPeriod]) {
  RowPattern pattern;
  pattern.grey = true;
  for (std::size_t x = 0; x < 2 * kPatternPeriod; ++x) {
    const TPixel pixel = period[x % kPatternPeriod];
    pattern.pixels[x] = pixel;
    pattern.redBlue[x] = pixel & 0x00FF00FFu;
    pattern.greenHigh[x] = (pixel & 0x0000FF00u) << 8;
    pattern.grey = pattern.grey && (pixel & 0xFFFFFF) == (pixel & 0xFF) * 0x010101u;
  }
  return pattern;
}

namespace {

#if FLIPSTRIP_X86_64
// The vector paths take a pixel's red-blue and green-alpha bytes as two 16-bit lanes, so that no
// unpacking is needed, and multiply each by its factor with its own rounding, as BlendPixel does:
// the source's colours by its alpha, what is under it by 255 − alpha; the sums never pass 255, so
// they add lane by lane. The alpha is spread to both lanes of its pixel first.
//
// Over dest, whose pixels may be anything, the source's green-alpha lanes go by (alpha, 255), which
// keeps the alpha, and dest's by 255 − alpha. Over an opaque pattern the result's alpha is 255, so
// its alpha lane carries the pattern's green instead: three multiplications for eight channels.

// Four pixels with SSE2 only.
inline __m128i AlphaPair4(__m128i source) {
  const __m128i alpha = _mm_srli_epi32(source, 24);
  return _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
}

inline __m128i OverDest4(__m128i source, __m128i under) {
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i alphaPair = AlphaPair4(source);
  const __m128i restPair = _mm_xor_si128(alphaPair, lowBytes);
  const __m128i alphaKept = _mm_or_si128(alphaPair, _mm_set1_epi32(0x00FF0000));
  const __m128i redBlue = _mm_add_epi16(MultiplyRoundedLanes(_mm_and_si128(source, lowBytes), alphaPair),
                                        MultiplyRoundedLanes(_mm_and_si128(under, lowBytes), restPair));
  const __m128i greenAlpha = _mm_add_epi16(MultiplyRoundedLanes(_mm_srli_epi16(source, 8), alphaKept),
                                           MultiplyRoundedLanes(_mm_srli_epi16(under, 8), restPair));
  const __m128i over = _mm_or_si128(redBlue, _mm_slli_epi16(greenAlpha, 8));
  // Onto a transparent pixel the source goes as it is.
  const __m128i clear = _mm_cmpeq_epi32(under, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(clear, source), _mm_andnot_si128(clear, over));
}

// Under a grey, red and blue take what green takes, in the upper lane of the greens.
template <bool kGrey>
inline __m128i OverPattern4(__m128i source, __m128i redBlue, __m128i greenHigh) {
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i alphaPair = AlphaPair4(source);
  const __m128i greenFactors = _mm_xor_si128(alphaPair, _mm_set1_epi32(0x00FF0000));  // (alpha, 255 − alpha)
  const __m128i sourceGreen = _mm_and_si128(_mm_srli_epi32(source, 8), _mm_set1_epi32(0xFF));
  const __m128i greens = MultiplyRoundedLanes(_mm_or_si128(sourceGreen, greenHigh), greenFactors);
  const __m128i under = kGrey ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(greens, 0xF5), 0xF5)
                              : MultiplyRoundedLanes(redBlue, _mm_xor_si128(alphaPair, lowBytes));
  const __m128i redBlues = _mm_add_epi16(MultiplyRoundedLanes(_mm_and_si128(source, lowBytes), alphaPair), under);
  // The two greens of a pixel summed and moved to its green byte in one step; the alpha is opaque.
  const __m128i green = _mm_madd_epi16(greens, _mm_set1_epi16(256));
  return _mm_or_si128(_mm_or_si128(redBlues, green), _mm_set1_epi32(std::int32_t(0xFF000000u)));
}

FLIPSTRIP_AVX2 inline __m256i MultiplyRoundedLanes(__m256i values, __m256i factors) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(values, factors), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Eight pixels in 32-byte registers; byte shuffles spread the alpha and pick the green.
FLIPSTRIP_AVX2 inline __m256i AlphaPair8(__m256i source) {
  return _mm256_shuffle_epi8(source, _mm256_setr_epi32(0x80038003, 0x80078007, 0x800B800B, 0x800F800F, 0x80038003,
                                                       0x80078007, 0x800B800B, 0x800F800F));
}

FLIPSTRIP_AVX2 inline __m256i OverDest8(__m256i source, __m256i under) {
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i alphaPair = AlphaPair8(source);
  const __m256i restPair = _mm256_xor_si256(alphaPair, lowBytes);
  const __m256i alphaKept = _mm256_or_si256(alphaPair, _mm256_set1_epi32(0x00FF0000));
  const __m256i redBlue = _mm256_add_epi16(MultiplyRoundedLanes(_mm256_and_si256(source, lowBytes), alphaPair),
                                           MultiplyRoundedLanes(_mm256_and_si256(under, lowBytes), restPair));
  const __m256i greenAlpha = _mm256_add_epi16(MultiplyRoundedLanes(_mm256_srli_epi16(source, 8), alphaKept),
                                              MultiplyRoundedLanes(_mm256_srli_epi16(under, 8), restPair));
  const __m256i over = _mm256_or_si256(redBlue, _mm256_slli_epi16(greenAlpha, 8));
  return _mm256_blendv_epi8(over, source, _mm256_cmpeq_epi32(under, _mm256_setzero_si256()));
}

template <bool kGrey>
FLIPSTRIP_AVX2 inline __m256i OverPattern8(__m256i source, __m256i redBlue, __m256i greenHigh) {
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i alphaPair = AlphaPair8(source);
  const __m256i greenFactors = _mm256_xor_si256(alphaPair, _mm256_set1_epi32(0x00FF0000));
  const __m256i sourceGreen = _mm256_shuffle_epi8(
      source, _mm256_setr_epi32(0x80808001, 0x80808005, 0x80808009, 0x8080800D, 0x80808001, 0x80808005, 0x80808009,
                                0x8080800D));
  const __m256i greens = MultiplyRoundedLanes(_mm256_or_si256(sourceGreen, greenHigh), greenFactors);
  const __m256i under =
      kGrey ? _mm256_shuffle_epi8(greens, _mm256_setr_epi32(0x03020302, 0x07060706, 0x0B0A0B0A, 0x0F0E0F0E, 0x03020302,
                                                            0x07060706, 0x0B0A0B0A, 0x0F0E0F0E))
            : MultiplyRoundedLanes(redBlue, _mm256_xor_si256(alphaPair, lowBytes));
  const __m256i redBlues = _mm256_add_epi16(MultiplyRoundedLanes(_mm256_and_si256(source, lowBytes), alphaPair), under);
  const __m256i green = _mm256_madd_epi16(greens, _mm256_set1_epi16(256));
  return _mm256_or_si256(_mm256_or_si256(redBlues, green), _mm256_set1_epi32(std::int32_t(0xFF000000u)));
}

FLIPSTRIP_AVX512_VBMI inline __m512i MultiplyRoundedLanes(__m512i values, __m512i factors) {
  const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(values, factors), _mm512_set1_epi16(128));
  return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

// Sixteen pixels in 64-byte registers.
FLIPSTRIP_AVX512_VBMI inline __m512i AlphaPair16(__m512i source) {
  return _mm512_shuffle_epi8(source, _mm512_set4_epi32(0x800F800F, 0x800B800B, 0x80078007, 0x80038003));
}

FLIPSTRIP_AVX512_VBMI inline __m512i OverDest16(__m512i source, __m512i under) {
  const __m512i lowBytes = _mm512_set1_epi16(0xFF);
  const __m512i alphaPair = AlphaPair16(source);
  const __m512i restPair = _mm512_xor_si512(alphaPair, lowBytes);
  const __m512i alphaKept = _mm512_or_si512(alphaPair, _mm512_set1_epi32(0x00FF0000));
  const __m512i redBlue = _mm512_add_epi16(MultiplyRoundedLanes(_mm512_and_si512(source, lowBytes), alphaPair),
                                           MultiplyRoundedLanes(_mm512_and_si512(under, lowBytes), restPair));
  const __m512i greenAlpha = _mm512_add_epi16(MultiplyRoundedLanes(_mm512_srli_epi16(source, 8), alphaKept),
                                              MultiplyRoundedLanes(_mm512_srli_epi16(under, 8), restPair));
  const __m512i over = _mm512_or_si512(redBlue, _mm512_slli_epi16(greenAlpha, 8));
  return _mm512_mask_mov_epi32(over, _mm512_testn_epi32_mask(under, under), source);
}

template <bool kGrey>
FLIPSTRIP_AVX512_VBMI inline __m512i OverPattern16(__m512i source, __m512i redBlue, __m512i greenHigh) {
  const __m512i lowBytes = _mm512_set1_epi16(0xFF);
  const __m512i alphaPair = AlphaPair16(source);
  const __m512i greenFactors = _mm512_xor_si512(alphaPair, _mm512_set1_epi32(0x00FF0000));
  const __m512i sourceGreen =
      _mm512_shuffle_epi8(source, _mm512_set4_epi32(0x8080800D, 0x80808009, 0x80808005, 0x80808001));
  const __m512i greens = MultiplyRoundedLanes(_mm512_or_si512(sourceGreen, greenHigh), greenFactors);
  const __m512i under =
      kGrey ? _mm512_shuffle_epi8(greens, _mm512_set4_epi32(0x0F0E0F0E, 0x0B0A0B0A, 0x07060706, 0x03020302))
            : MultiplyRoundedLanes(redBlue, _mm512_xor_si512(alphaPair, lowBytes));
  const __m512i redBlues = _mm512_add_epi16(MultiplyRoundedLanes(_mm512_and_si512(source, lowBytes), alphaPair), under);
  const __m512i green = _mm512_madd_epi16(greens, _mm512_set1_epi16(256));
  return _mm512_or_si512(_mm512_or_si512(redBlues, green), _mm512_set1_epi32(std::int32_t(0xFF000000u)));
}
#endif

// Where the pixels a row goes over are read from, and how a vector of source pixels goes over them.
// Blending onto dest reads them there, and copies a vector of opaque source pixels and skips one of
// transparent ones (0), as most of a sprite is; blending onto an opaque pattern reads the pattern
// and only writes dest.
struct OntoDest {
  static constexpr bool kReadsDest = true;
  TPixel Under(const TPixel* dest, std::size_t i) const { return dest[i]; }
#if FLIPSTRIP_X86_64
  __m128i Over4(__m128i source, const TPixel* dest, std::size_t i) const {
    return OverDest4(source, _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i)));
  }
  FLIPSTRIP_AVX2 __m256i Over8(__m256i source, const TPixel* dest, std::size_t i) const {
    return OverDest8(source, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i)));
  }
  FLIPSTRIP_AVX512_VBMI __m512i Over16(__m512i source, const TPixel* dest, std::size_t i) const {
    return OverDest16(source, _mm512_loadu_si512(dest + i));
  }
#endif
};

template <bool kGrey>
struct OntoPattern {
  static constexpr bool kReadsDest = false;
  const RowPattern& pattern;
  std::size_t phase;
  TPixel Under(const TPixel*, std::size_t i) const { return pattern.pixels[(phase + i) % kPatternPeriod]; }
#if FLIPSTRIP_X86_64
  __m128i Over4(__m128i source, const TPixel*, std::size_t i) const {
    const std::size_t at = (phase + i) % kPatternPeriod;
    return OverPattern4<kGrey>(source, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.redBlue + at)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern.greenHigh + at)));
  }
  FLIPSTRIP_AVX2 __m256i Over8(__m256i source, const TPixel*, std::size_t i) const {
    const std::size_t at = (phase + i) % kPatternPeriod;
    return OverPattern8<kGrey>(source, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern.redBlue + at)),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern.greenHigh + at)));
  }
  FLIPSTRIP_AVX512_VBMI __m512i Over16(__m512i source, const TPixel*, std::size_t i) const {
    const std::size_t at = (phase + i) % kPatternPeriod;
    return OverPattern16<kGrey>(source, _mm512_loadu_si512(pattern.redBlue + at), _mm512_loadu_si512(pattern.greenHigh + at));
  }
#endif
};

// One by one, from pixel i of a row on.
template <typename Onto>
void BlendTail(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count, const Onto& onto) {
  for (; i < count; ++i) dest[i] = BlendPixel(source[i], onto.Under(dest, i));
}

#if FLIPSTRIP_X86_64
// Each width's steps, from pixel i of a row on; each returns where it stopped. Over a pattern, whose
// dest is only written, a row of at least one step ends with one more that ends where the row does,
// over pixels the step before wrote, which it writes alike: the row is then done.

template <typename Onto>
inline std::size_t BlendFours(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count,
                              const Onto onto) {
  const __m128i alphaMask = _mm_set1_epi32(std::int32_t(0xFF000000u));
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i* const at = reinterpret_cast<__m128i*>(dest + i);
    if constexpr (Onto::kReadsDest) {
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alphaMask), alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(at, four);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, _mm_setzero_si128())) == 0xFFFF) continue;
    }
    _mm_storeu_si128(at, onto.Over4(four, dest, i));
  }
  if (!Onto::kReadsDest && i < count && count >= 4) {
    const std::size_t last = count - 4;
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + last));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + last), onto.Over4(four, dest, last));
    return count;
  }
  return i;
}

template <typename Onto>
FLIPSTRIP_AVX2 inline std::size_t BlendEights(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count,
                                              const Onto onto) {
  const __m256i alphaMask = _mm256_set1_epi32(std::int32_t(0xFF000000u));
  for (; i + 8 <= count; i += 8) {
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    __m256i* const at = reinterpret_cast<__m256i*>(dest + i);
    if constexpr (Onto::kReadsDest) {
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(eight, alphaMask), alphaMask)) == -1) {
        _mm256_storeu_si256(at, eight);
        continue;
      }
      if (_mm256_testz_si256(eight, eight)) continue;
    }
    _mm256_storeu_si256(at, onto.Over8(eight, dest, i));
  }
  if (!Onto::kReadsDest && i < count && count >= 8) {
    const std::size_t last = count - 8;
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + last));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + last), onto.Over8(eight, dest, last));
    return count;
  }
  return i;
}

template <typename Onto>
FLIPSTRIP_AVX512_VBMI inline std::size_t BlendSixteens(const TPixel* source, TPixel* dest, std::size_t i,
                                                       std::size_t count, const Onto onto) {
  const __m512i alphaMask = _mm512_set1_epi32(std::int32_t(0xFF000000u));
  for (; i + 16 <= count; i += 16) {
    const __m512i sixteen = _mm512_loadu_si512(source + i);
    if constexpr (Onto::kReadsDest) {
      if (_mm512_cmpneq_epi32_mask(_mm512_and_si512(sixteen, alphaMask), alphaMask) == 0) {
        _mm512_storeu_si512(dest + i, sixteen);
        continue;
      }
      if (_mm512_test_epi32_mask(sixteen, sixteen) == 0) continue;
    }
    _mm512_storeu_si512(dest + i, onto.Over16(sixteen, dest, i));
  }
  if (!Onto::kReadsDest && i < count && count >= 16) {
    const std::size_t last = count - 16;
    _mm512_storeu_si512(dest + last, onto.Over16(_mm512_loadu_si512(source + last), dest, last));
    return count;
  }
  return i;
}

// Every row in the widest steps the level has, the rest of it in narrower ones.
template <typename Onto>
void BlendRowsSse2(const PixelRows& rows, const Onto& onto) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    BlendTail(source, dest, BlendFours(source, dest, 0, rows.width, onto), rows.width, onto);
  }
}

template <typename Onto>
FLIPSTRIP_AVX2 void BlendRowsAvx2(const PixelRows& rows, const Onto& onto) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    const std::size_t eights = BlendEights(source, dest, 0, rows.width, onto);
    BlendTail(source, dest, BlendFours(source, dest, eights, rows.width, onto), rows.width, onto);
  }
}

template <typename Onto>
FLIPSTRIP_AVX512_VBMI void BlendRowsAvx512(const PixelRows& rows, const Onto& onto) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    const std::size_t sixteens = BlendSixteens(source, dest, 0, rows.width, onto);
    const std::size_t eights = BlendEights(source, dest, sixteens, rows.width, onto);
    BlendTail(source, dest, BlendFours(source, dest, eights, rows.width, onto), rows.width, onto);
  }
}
#endif

// The widest path this processor runs.
template <typename Onto>
void BlendRowsOnto(const PixelRows& rows, const Onto& onto) {
#if FLIPSTRIP_X86_64
  const VectorLevel level = UsableVectorLevel();
  if (level >= VectorLevel::kAvx512Vbmi) return BlendRowsAvx512(rows, onto);
  if (level >= VectorLevel::kAvx2) return BlendRowsAvx2(rows, onto);
  if (level >= VectorLevel::kSse2) return BlendRowsSse2(rows, onto);
#endif
  for (std::size_t y = 0; y < rows.height; ++y)
    BlendTail(rows.source + y * rows.sourceStride, rows.dest + y * rows.destStride, 0, rows.width, onto);
}

}  // namespace

void BlendRowsOverPattern(const PixelRows& rows, const RowPattern& pattern, std::size_t phase) {
  if (pattern.grey) return BlendRowsOnto(rows, OntoPattern<true>{pattern, phase % kPatternPeriod});
  BlendRowsOnto(rows, OntoPattern<false>{pattern, phase % kPatternPeriod});
}

void BlendRows(const PixelRows& rows) { BlendRowsOnto(rows, OntoDest{}); }

}  // namespace flipstrip
