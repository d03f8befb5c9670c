/*
 * Expands a row of 8-bit palette indices into 32-bit pixels and reports whether every pixel
 * written is fully opaque. The constructor splits the palette into one byte table per channel,
 * plus an index order for the AVX-512 VBMI path. Row picks that path, an SSE2 path of table
 * look-ups stored four pixels at a time, or a plain loop, by the vector level read at
 * construction. The streaming forms first write single pixels until the output is aligned for
 * their vector stores.
 */
#include "platform/palette_rows.h"

#include <cstring>

#include "platform/pixel_stores.h"

namespace flipstrip {

namespace {

// An opaque pixel has 0xFF in its top byte, so an AND of all pixels, begun at kAlpha, stays at or
// above kAlpha only when each pixel's alpha is 0xFF.
constexpr TPixel kAlpha = 0xFF000000u;

#if FLIPSTRIP_X86_64
FLIPSTRIP_AVX512_VBMI inline __m512i Load64Bytes(const std::uint8_t* at) { return _mm512_loadu_si512(at); }

// One channel's table in four registers, held there for a whole row.
struct PlaneRegisters {
  FLIPSTRIP_AVX512_VBMI explicit PlaneRegisters(const std::uint8_t* plane)
      : lower0(Load64Bytes(plane)),
        lower1(Load64Bytes(plane + 64)),
        upper0(Load64Bytes(plane + 128)),
        upper1(Load64Bytes(plane + 192)) {}

  // The channel's bytes for 64 indices: the low 7 bits pick from either half, the high one the half.
  FLIPSTRIP_AVX512_VBMI __m512i LookUp(__m512i indices, __mmask64 upperHalf) const {
    // Each two-table permute picks from 128 table bytes by the low 7 bits of an index; the mask,
    // taken from the index's top bit, then chooses the result from the upper 128 entries over the
    // lower.
    return _mm512_mask_blend_epi8(upperHalf, _mm512_permutex2var_epi8(lower0, indices, lower1),
                                  _mm512_permutex2var_epi8(upper0, indices, upper1));
  }

  __m512i lower0, lower1, upper0, upper1;
};

// From pixel x on, sixteen palette look-ups make four vectors of pixels; an opaque palette's alpha is
// not tracked.
template <bool Streaming, bool Opaque>
bool LookUpRow(const std::array<TPixel, 256>& table, const std::uint8_t* indices, std::int32_t x, std::int32_t count,
               TPixel* out) {
  const TPixel* palette = table.data();
  const auto four = [palette](std::uint64_t four) {
    return _mm_setr_epi32(std::int32_t(palette[four & 0xFF]), std::int32_t(palette[four >> 8 & 0xFF]),
                          std::int32_t(palette[four >> 16 & 0xFF]), std::int32_t(palette[four >> 24 & 0xFF]));
  };
  TPixel alphas = kAlpha;
  // Only when streaming: pixels are written one by one up to the point PixelsBeforeAligned<16>
  // reports for out + x, each one counted in the alpha check.
  for (const std::int32_t head = Streaming ? x + PixelsBeforeAligned<16>(out + x, count - x) : x; x < head; ++x)
    alphas &= out[x] = palette[indices[x]];
  __m128i vectorAlphas = _mm_set1_epi32(std::int32_t(kAlpha));
  for (; x + 16 <= count; x += 16) {
    std::uint64_t low, high;
    // memcpy reads eight indices at any alignment; four() uses the low 32 bits, one byte per
    // palette look-up, in lane order 0 to 3.
    std::memcpy(&low, indices + x, sizeof low);
    std::memcpy(&high, indices + x + 8, sizeof high);
    const __m128i pixels[4] = {four(low), four(low >> 32), four(high), four(high >> 32)};
    for (int k = 0; k < 4; ++k) {
      Store4<Streaming>(out + x + 4 * k, pixels[k]);
      if constexpr (!Opaque) vectorAlphas = _mm_and_si128(vectorAlphas, pixels[k]);
    }
  }
  for (; x < count; ++x) alphas &= out[x] = palette[indices[x]];
  if constexpr (Opaque) return true;
  // Two shuffle-and-AND steps fold the four lanes into lane 0, which then joins the alpha of the
  // pixels written singly.
  const __m128i folded = _mm_and_si128(vectorAlphas, _mm_shuffle_epi32(vectorAlphas, _MM_SHUFFLE(1, 0, 3, 2)));
  alphas &= TPixel(_mm_cvtsi128_si32(_mm_and_si128(folded, _mm_shuffle_epi32(folded, _MM_SHUFFLE(2, 3, 0, 1)))));
  return alphas >= kAlpha;
}

template <bool Streaming, bool Opaque>
FLIPSTRIP_AVX512_VBMI bool PermuteRow(const PaletteRows::Planes& planes, const std::array<TPixel, 256>& palette,
                                      const std::uint8_t* indices, std::int32_t count, TPixel* out) {
  std::int32_t x = 0;
  TPixel alphas = kAlpha;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<64>(out, count) : 0; x < head; ++x)
    alphas &= out[x] = palette[indices[x]];
  // The byte interleaves below work within each 128-bit lane, so the indices are first reordered
  // to make the pixels come out in their stored order.
  const __m512i order = Load64Bytes(planes.indexOrder);
  const PlaneRegisters blues(planes.blue), greens(planes.green), reds(planes.red), alphaPlane(planes.alpha);
  __m512i vectorAlphas = _mm512_set1_epi8(-1);
  for (; x + 64 <= count; x += 64) {
    // The two-table permute of one table: GCC 12's one-table form warns of its own header.
    const __m512i stored = Load64Bytes(indices + x);
    const __m512i ordered = _mm512_permutex2var_epi8(stored, order, stored);
    // The top bit of each index picks the upper half of the table, for indices 128 to 255.
    const __mmask64 upperHalf = _mm512_movepi8_mask(ordered);
    const __m512i blue = blues.LookUp(ordered, upperHalf), green = greens.LookUp(ordered, upperHalf),
                  red = reds.LookUp(ordered, upperHalf);
    // For an opaque palette the alpha bytes are taken from vectorAlphas, which stays all 0xFF.
    __m512i alpha = vectorAlphas;
    if constexpr (!Opaque) {
      alpha = alphaPlane.LookUp(ordered, upperHalf);
      vectorAlphas = _mm512_and_si512(vectorAlphas, alpha);
    }
    // Blue is paired with green and red with alpha as bytes, then those pairs are joined as 16-bit
    // words, giving blue, green, red, alpha pixels, sixteen per store.
    const __m512i blueGreenLow = _mm512_unpacklo_epi8(blue, green), blueGreenHigh = _mm512_unpackhi_epi8(blue, green);
    const __m512i redAlphaLow = _mm512_unpacklo_epi8(red, alpha), redAlphaHigh = _mm512_unpackhi_epi8(red, alpha);
    Store16<Streaming>(out + x, _mm512_unpacklo_epi16(blueGreenLow, redAlphaLow));
    Store16<Streaming>(out + x + 16, _mm512_unpackhi_epi16(blueGreenLow, redAlphaLow));
    Store16<Streaming>(out + x + 32, _mm512_unpacklo_epi16(blueGreenHigh, redAlphaHigh));
    Store16<Streaming>(out + x + 48, _mm512_unpackhi_epi16(blueGreenHigh, redAlphaHigh));
  }
  // What is left is under 64 pixels, and x is aligned when streaming.
  const bool restOpaque = LookUpRow<Streaming, Opaque>(palette, indices, x, count, out);
  if constexpr (Opaque) return true;
  // Every byte of vectorAlphas is an alpha: all 0xFF when each was.
  return restOpaque && alphas >= kAlpha && _mm512_cmpneq_epi8_mask(vectorAlphas, _mm512_set1_epi8(-1)) == 0;
}
#endif

}  // namespace

PaletteRows::PaletteRows(const std::array<TPixel, 256>& palette) : palette_(palette), level_(UsableVectorLevel()) {
  for (std::size_t index = 0; index < 256; ++index) {
    planes_.blue[index] = std::uint8_t(palette[index]);
    planes_.green[index] = std::uint8_t(palette[index] >> 8);
    planes_.red[index] = std::uint8_t(palette[index] >> 16);
    planes_.alpha[index] = std::uint8_t(palette[index] >> 24);
    // opaque_ ends true only if all 256 entries have alpha 0xFF, entries no index uses included.
    opaque_ = opaque_ && planes_.alpha[index] == 0xFF;
  }
  // indexOrder[16 * 1 + 0] is 4: byte 0 of lane 1 takes stored index 4, which the first 16-pixel
  // store writes as pixel x + 4.
  for (int lane = 0; lane < 4; ++lane)
    for (int result = 0; result < 4; ++result)
      for (int byte = 0; byte < 4; ++byte)
        planes_.indexOrder[16 * lane + 4 * result + byte] = std::uint8_t(16 * result + 4 * lane + byte);
}

template <bool Streaming>
bool PaletteRows::Row(const std::uint8_t* indices, std::int32_t count, TPixel* out) const {
#if FLIPSTRIP_X86_64
  if (level_ >= VectorLevel::kAvx512Vbmi)
    return opaque_ ? PermuteRow<Streaming, true>(planes_, palette_, indices, count, out)
                   : PermuteRow<Streaming, false>(planes_, palette_, indices, count, out);
  if (level_ >= VectorLevel::kSse2)
    return opaque_ ? LookUpRow<Streaming, true>(palette_, indices, 0, count, out)
                   : LookUpRow<Streaming, false>(palette_, indices, 0, count, out);
#endif
  // Off x86-64, or with neither vector level, each pixel is looked up on its own.
  TPixel alphas = kAlpha;
  for (std::int32_t x = 0; x < count; ++x) alphas &= out[x] = palette_[indices[x]];
  return alphas >= kAlpha;
}

// Both streaming forms of Row are instantiated here, because the template is defined only in this
// file.
template bool PaletteRows::Row<false>(const std::uint8_t*, std::int32_t, TPixel*) const;
template bool PaletteRows::Row<true>(const std::uint8_t*, std::int32_t, TPixel*) const;

}  // namespace flipstrip
