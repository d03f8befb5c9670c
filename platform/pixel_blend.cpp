#include "platform/pixel_blend.h"

#include "platform/pixel_stores.h"
#include "platform/vector_level.h"

namespace flipstrip {

namespace {

// Where the pixels a row goes over are read from. Blending onto dest reads them there, copies a
// vector of opaque source pixels, skips one of transparent ones (0) and takes the source as it is
// where a dest pixel is transparent; blending onto an opaque pattern reads the pattern, needs none
// of that, and only writes dest.
struct OntoDest {
  static constexpr bool kReadsDest = true;
  const TPixel* Under(const TPixel* dest, std::size_t i) const { return dest + i; }
};

struct OntoPattern {
  static constexpr bool kReadsDest = false;
  const TPixel* pixels;
  std::size_t phase;
  const TPixel* Under(const TPixel*, std::size_t i) const { return pixels + (phase + i) % kPatternPeriod; }
};

// One by one, from pixel i of a row on.
template <typename Onto>
void BlendTail(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count, const Onto& onto) {
  for (; i < count; ++i) dest[i] = BlendPixel(source[i], *onto.Under(dest, i));
}

#if FLIPSTRIP_X86_64
// Every vector path takes the red-blue and the green-alpha bytes of each pixel as two 16-bit lanes,
// so that no unpacking is needed: the source's by its alpha (its own alpha by 255, which keeps it),
// what is under it by 255 − alpha, each with its own rounding, as BlendPixel does; the two sums never
// pass 255, so they add lane by lane. The alpha is spread to both lanes of its pixel first.

// Four pixels with SSE2 only.
inline __m128i Over4(__m128i source, __m128i under) {
  const __m128i lowBytes = _mm_set1_epi16(0xFF);
  const __m128i alpha = _mm_srli_epi32(source, 24);
  const __m128i alphaPair = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i restPair = _mm_xor_si128(alphaPair, lowBytes);
  const __m128i alphaKept = _mm_or_si128(alphaPair, _mm_set1_epi32(0x00FF0000));
  const __m128i redBlue = _mm_add_epi16(MultiplyRoundedLanes(_mm_and_si128(source, lowBytes), alphaPair),
                                        MultiplyRoundedLanes(_mm_and_si128(under, lowBytes), restPair));
  const __m128i greenAlpha = _mm_add_epi16(MultiplyRoundedLanes(_mm_srli_epi16(source, 8), alphaKept),
                                           MultiplyRoundedLanes(_mm_srli_epi16(under, 8), restPair));
  return _mm_or_si128(redBlue, _mm_slli_epi16(greenAlpha, 8));
}

// Four pixels a step, from pixel i of a row on; returns where it stopped.
template <typename Onto>
inline std::size_t BlendFours(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count,
                              const Onto& onto) {
  const __m128i alphaMask = _mm_set1_epi32(std::int32_t(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i* const at = reinterpret_cast<__m128i*>(dest + i);
    if constexpr (Onto::kReadsDest) {
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alphaMask), alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(at, four);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) == 0xFFFF) continue;
    }
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(onto.Under(dest, i)));
    __m128i out = Over4(four, under);
    if constexpr (Onto::kReadsDest) {
      const __m128i clear = _mm_cmpeq_epi32(under, zero);
      out = _mm_or_si128(_mm_and_si128(clear, four), _mm_andnot_si128(clear, out));
    }
    _mm_storeu_si128(at, out);
  }
  return i;
}

template <typename Onto>
void BlendRowsSse2(const PixelRows& rows, const Onto& onto) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    BlendTail(source, dest, BlendFours(source, dest, 0, rows.width, onto), rows.width, onto);
  }
}

FLIPSTRIP_AVX2 inline __m256i MultiplyRoundedLanes(__m256i values, __m256i factors) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(values, factors), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// Eight pixels in 32-byte registers; a byte shuffle spreads the alpha.
FLIPSTRIP_AVX2 inline __m256i Over8(__m256i source, __m256i under) {
  const __m256i lowBytes = _mm256_set1_epi16(0xFF);
  const __m256i spreadAlpha = _mm256_setr_epi32(0x80038003, 0x80078007, 0x800B800B, 0x800F800F, 0x80038003,
                                                0x80078007, 0x800B800B, 0x800F800F);
  const __m256i alphaPair = _mm256_shuffle_epi8(source, spreadAlpha);
  const __m256i restPair = _mm256_xor_si256(alphaPair, lowBytes);
  const __m256i alphaKept = _mm256_or_si256(alphaPair, _mm256_set1_epi32(0x00FF0000));
  const __m256i redBlue = _mm256_add_epi16(MultiplyRoundedLanes(_mm256_and_si256(source, lowBytes), alphaPair),
                                           MultiplyRoundedLanes(_mm256_and_si256(under, lowBytes), restPair));
  const __m256i greenAlpha = _mm256_add_epi16(MultiplyRoundedLanes(_mm256_srli_epi16(source, 8), alphaKept),
                                              MultiplyRoundedLanes(_mm256_srli_epi16(under, 8), restPair));
  return _mm256_or_si256(redBlue, _mm256_slli_epi16(greenAlpha, 8));
}

template <typename Onto>
FLIPSTRIP_AVX2 inline std::size_t BlendEights(const TPixel* source, TPixel* dest, std::size_t i, std::size_t count,
                                              const Onto& onto) {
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
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(onto.Under(dest, i)));
    __m256i out = Over8(eight, under);
    if constexpr (Onto::kReadsDest)
      out = _mm256_blendv_epi8(out, eight, _mm256_cmpeq_epi32(under, _mm256_setzero_si256()));
    _mm256_storeu_si256(at, out);
  }
  return i;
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

FLIPSTRIP_AVX512_VBMI inline __m512i MultiplyRoundedLanes(__m512i values, __m512i factors) {
  const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(values, factors), _mm512_set1_epi16(128));
  return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
}

// Sixteen pixels in 64-byte registers.
FLIPSTRIP_AVX512_VBMI inline __m512i Over16(__m512i source, __m512i under) {
  const __m512i lowBytes = _mm512_set1_epi16(0xFF);
  const __m512i alphaPair =
      _mm512_shuffle_epi8(source, _mm512_set4_epi32(0x800F800F, 0x800B800B, 0x80078007, 0x80038003));
  const __m512i restPair = _mm512_xor_si512(alphaPair, lowBytes);
  const __m512i alphaKept = _mm512_or_si512(alphaPair, _mm512_set1_epi32(0x00FF0000));
  const __m512i redBlue = _mm512_add_epi16(MultiplyRoundedLanes(_mm512_and_si512(source, lowBytes), alphaPair),
                                           MultiplyRoundedLanes(_mm512_and_si512(under, lowBytes), restPair));
  const __m512i greenAlpha = _mm512_add_epi16(MultiplyRoundedLanes(_mm512_srli_epi16(source, 8), alphaKept),
                                              MultiplyRoundedLanes(_mm512_srli_epi16(under, 8), restPair));
  return _mm512_or_si512(redBlue, _mm512_slli_epi16(greenAlpha, 8));
}

template <typename Onto>
FLIPSTRIP_AVX512_VBMI inline std::size_t BlendSixteens(const TPixel* source, TPixel* dest, std::size_t i,
                                                       std::size_t count, const Onto& onto) {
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
    const __m512i under = _mm512_loadu_si512(onto.Under(dest, i));
    __m512i out = Over16(sixteen, under);
    if constexpr (Onto::kReadsDest) out = _mm512_mask_mov_epi32(out, _mm512_testn_epi32_mask(under, under), sixteen);
    _mm512_storeu_si512(dest + i, out);
  }
  return i;
}

template <typename Onto>
FLIPSTRIP_AVX512_VBMI void BlendRowsAvx512(const PixelRows& rows, const Onto& onto) {
  for (std::size_t y = 0; y < rows.height; ++y) {
    const TPixel* source = rows.source + y * rows.sourceStride;
    TPixel* dest = rows.dest + y * rows.destStride;
    const std::size_t eights = BlendEights(source, dest, BlendSixteens(source, dest, 0, rows.width, onto), rows.width, onto);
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
  BlendRowsOnto(rows, OntoPattern{pattern.pixels, phase % kPatternPeriod});
}

void BlendRows(const PixelRows& rows) { BlendRowsOnto(rows, OntoDest{}); }

}  // namespace flipstrip
