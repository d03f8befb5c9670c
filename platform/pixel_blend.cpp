#include "platform/pixel_blend.h"

namespace flipstrip {

void BlendRow(const TPixel* source, TPixel* dest, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, the red-blue and the green-alpha bytes of each as two 16-bit lanes, so
  // that no unpacking is needed: each lane is multiplied by its pixel's 255 − alpha.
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
#endif
  for (; i < count; ++i) {
    const TPixel pixel = source[i];
    if (pixel >> 24 == 0xFF)
      dest[i] = pixel;
    else if (pixel != 0)
      dest[i] = BlendPixel(pixel, dest[i]);
  }
}

}  // namespace flipstrip
