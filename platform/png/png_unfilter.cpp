#include "platform/png/png_unfilter.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/pixel_stores.h"

namespace flipstrip::png {

namespace {

enum Filter : std::uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

// The plain forms, from byte i on: every processor's path, and the ends of rows the vector paths
// leave.
void SubFrom(std::size_t i, const std::uint8_t* filtered, std::uint8_t* out, std::size_t length, std::size_t d) {
  for (; i < d && i < length; ++i) out[i] = filtered[i];
  for (; i < length; ++i) out[i] = std::uint8_t(filtered[i] + out[i - d]);
}

void UpFrom(std::size_t i, const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
            std::size_t length) {
  for (; i < length; ++i) out[i] = std::uint8_t(filtered[i] + prior[i]);
}

void AverageFrom(std::size_t i, const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
                 std::size_t length, std::size_t d) {
  for (; i < d && i < length; ++i) out[i] = std::uint8_t(filtered[i] + (prior[i] >> 1));
  for (; i < length; ++i) out[i] = std::uint8_t(filtered[i] + ((out[i - d] + prior[i]) >> 1));
}

// The one of left, above and upper left nearest to left + above - upper left, ties in that order.
inline std::uint8_t Paeth(int left, int above, int upperLeft) {
  const int toLeft = std::abs(above - upperLeft), toAbove = std::abs(left - upperLeft),
            toUpperLeft = std::abs(left + above - 2 * upperLeft);
  if (toLeft <= toAbove && toLeft <= toUpperLeft) return std::uint8_t(left);
  return std::uint8_t(toAbove <= toUpperLeft ? above : upperLeft);
}

void PaethFrom(std::size_t i, const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
               std::size_t length, std::size_t d) {
  for (; i < d && i < length; ++i) out[i] = std::uint8_t(filtered[i] + prior[i]);
  for (; i < length; ++i) out[i] = std::uint8_t(filtered[i] + Paeth(out[i - d], prior[i], prior[i - d]));
}

#if FLIPSTRIP_X86_64

// A pixel of D bytes (3 to 8) in the low bytes of a register; of a size known when compiled, so
// that the copies are single moves.
template <std::size_t D>
inline __m128i LoadPixel(const std::uint8_t* at) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, at, D);
  return _mm_cvtsi64_si128(std::int64_t(bytes));
}

template <std::size_t D>
inline void StorePixel(std::uint8_t* at, __m128i pixel) {
  const std::uint64_t bytes = std::uint64_t(_mm_cvtsi128_si64(pixel));
  std::memcpy(at, &bytes, D);
}

// Sixteen bytes at a time: within a register, each byte plus the ones d, 2d, 4d... before it, then
// the last pixel of the register before.
template <std::size_t D>
void SubSse2(const std::uint8_t* filtered, std::uint8_t* out, std::size_t length) {
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16) {
    __m128i x = Load16Bytes(filtered + i);
    x = _mm_add_epi8(x, _mm_slli_si128(x, D));
    if constexpr (D <= 4) x = _mm_add_epi8(x, _mm_slli_si128(x, 2 * D));
    if constexpr (D <= 2) x = _mm_add_epi8(x, _mm_slli_si128(x, 4 * D));
    if constexpr (D == 1) x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
    x = _mm_add_epi8(x, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    if constexpr (D == 8) {
      carry = _mm_unpackhi_epi64(x, x);
    } else if constexpr (D == 4) {
      carry = _mm_shuffle_epi32(x, _MM_SHUFFLE(3, 3, 3, 3));
    } else if constexpr (D == 2) {
      carry = _mm_shufflehi_epi16(x, _MM_SHUFFLE(3, 3, 3, 3));
      carry = _mm_unpackhi_epi64(carry, carry);
    } else {
      carry = _mm_srli_si128(x, 15);
      carry = _mm_unpacklo_epi8(carry, carry);
      carry = _mm_unpacklo_epi16(carry, carry);
      carry = _mm_shuffle_epi32(carry, 0);
    }
  }
  SubFrom(i, filtered, out, length, D);
}

// Pixels of 3 and 6 bytes: twelve bytes (four or two pixels) a step, sixteen loaded and stored; the
// last four of each store are written again by the next step.
template <std::size_t D>
void SubSse2Twelve(const std::uint8_t* filtered, std::uint8_t* out, std::size_t length) {
  const __m128i pixelMask = _mm_cvtsi64_si128(std::int64_t((std::uint64_t{1} << (8 * D)) - 1));
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= length; i += 12) {
    __m128i x = Load16Bytes(filtered + i);
    x = _mm_add_epi8(x, _mm_slli_si128(x, D));
    if constexpr (D == 3) x = _mm_add_epi8(x, _mm_slli_si128(x, 6));
    x = _mm_add_epi8(x, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    carry = _mm_and_si128(_mm_srli_si128(x, 12 - D), pixelMask);
    carry = _mm_or_si128(carry, _mm_slli_si128(carry, D));
    if constexpr (D == 3) carry = _mm_or_si128(carry, _mm_slli_si128(carry, 6));
  }
  SubFrom(i, filtered, out, length, D);
}

// A pixel at a time for pixels of 3 to 8 bytes.
template <std::size_t D>
void AverageSse2(const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out, std::size_t length) {
  constexpr std::size_t d = D;
  const __m128i one = _mm_set1_epi8(1);
  __m128i left = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + d <= length; i += d) {
    const __m128i above = LoadPixel<D>(prior + i);
    // The rounding-up average less the bit it rounded up by.
    const __m128i average = _mm_sub_epi8(_mm_avg_epu8(left, above), _mm_and_si128(_mm_xor_si128(left, above), one));
    left = _mm_add_epi8(LoadPixel<D>(filtered + i), average);
    StorePixel<D>(out + i, left);
  }
  AverageFrom(i, filtered, prior, out, length, d);
}

inline __m128i Absolute16(__m128i value) { return _mm_max_epi16(value, _mm_sub_epi16(_mm_setzero_si128(), value)); }
inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// The part of the choice that does not wait for the pixel to the left (above less upper left, and
// its distance) is worked out beside the part that does, and the pixel stays in 16-bit lanes from
// one step to the next: the chain from pixel to pixel is what bounds the speed.
template <std::size_t D>
void PaethSse2(const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out, std::size_t length) {
  constexpr std::size_t d = D;
  const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF);
  __m128i left = zero, upperLeft = zero;  // 16-bit lanes
  std::size_t i = 0;
  for (; i + d <= length; i += d) {
    const __m128i above = _mm_unpacklo_epi8(LoadPixel<D>(prior + i), zero);
    const __m128i fromAbove = _mm_sub_epi16(above, upperLeft), fromLeft = _mm_sub_epi16(left, upperLeft);
    const __m128i toLeft = Absolute16(fromAbove), toAbove = Absolute16(fromLeft),
                  toUpperLeft = Absolute16(_mm_add_epi16(fromAbove, fromLeft));
    const __m128i aboveOrUpperLeft = Select(_mm_cmpgt_epi16(toAbove, toUpperLeft), upperLeft, above);
    const __m128i predicted =
        Select(_mm_cmpgt_epi16(toLeft, _mm_min_epi16(toAbove, toUpperLeft)), aboveOrUpperLeft, left);
    left = _mm_and_si128(_mm_add_epi16(_mm_unpacklo_epi8(LoadPixel<D>(filtered + i), zero), predicted), low);
    StorePixel<D>(out + i, _mm_packus_epi16(left, zero));
    upperLeft = above;
  }
  PaethFrom(i, filtered, prior, out, length, d);
}

// The same with the byte shuffles' and blends' single instructions for the absolute values and the
// choices, a step shorter each.
template <std::size_t D>
FLIPSTRIP_AVX2 void PaethAvx2(const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
                              std::size_t length) {
  constexpr std::size_t d = D;
  const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF);
  __m128i left = zero, upperLeft = zero;
  std::size_t i = 0;
  for (; i + d <= length; i += d) {
    const __m128i above = _mm_cvtepu8_epi16(LoadPixel<D>(prior + i));
    const __m128i fromAbove = _mm_sub_epi16(above, upperLeft), fromLeft = _mm_sub_epi16(left, upperLeft);
    const __m128i toLeft = _mm_abs_epi16(fromAbove), toAbove = _mm_abs_epi16(fromLeft),
                  toUpperLeft = _mm_abs_epi16(_mm_add_epi16(fromAbove, fromLeft));
    const __m128i aboveOrUpperLeft = _mm_blendv_epi8(above, upperLeft, _mm_cmpgt_epi16(toAbove, toUpperLeft));
    const __m128i predicted =
        _mm_blendv_epi8(left, aboveOrUpperLeft, _mm_cmpgt_epi16(toLeft, _mm_min_epi16(toAbove, toUpperLeft)));
    left = _mm_and_si128(_mm_add_epi16(_mm_cvtepu8_epi16(LoadPixel<D>(filtered + i)), predicted), low);
    StorePixel<D>(out + i, _mm_packus_epi16(left, zero));
    upperLeft = above;
  }
  PaethFrom(i, filtered, prior, out, length, d);
}

void UpSse2(const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out, std::size_t length) {
  std::size_t i = 0;
  for (; i + 16 <= length; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_add_epi8(Load16Bytes(filtered + i), Load16Bytes(prior + i)));
  UpFrom(i, filtered, prior, out, length);
}

FLIPSTRIP_AVX2 void UpAvx2(const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
                           std::size_t length) {
  std::size_t i = 0;
  for (; i + 32 <= length; i += 32) {
    const __m256i sum = _mm256_add_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(filtered + i)),
                                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prior + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sum);
  }
  UpSse2(filtered + i, prior + i, out + i, length - i);
}

void SubVector(const std::uint8_t* filtered, std::uint8_t* out, std::size_t length, std::size_t d) {
  switch (d) {
    case 1:
      return SubSse2<1>(filtered, out, length);
    case 2:
      return SubSse2<2>(filtered, out, length);
    case 3:
      return SubSse2Twelve<3>(filtered, out, length);
    case 4:
      return SubSse2<4>(filtered, out, length);
    case 6:
      return SubSse2Twelve<6>(filtered, out, length);
    default:
      return SubSse2<8>(filtered, out, length);
  }
}

// The Average and Paeth paths for a pixel size of 3 or more, of the vector level's.
using RowPath = void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*, std::size_t);
template <std::size_t D>
constexpr std::array<RowPath, 3> kPixelPaths = {AverageSse2<D>, PaethSse2<D>, PaethAvx2<D>};

std::array<RowPath, 3> PixelPaths(std::size_t d) {
  switch (d) {
    case 3:
      return kPixelPaths<3>;
    case 4:
      return kPixelPaths<4>;
    case 6:
      return kPixelPaths<6>;
    default:
      return kPixelPaths<8>;
  }
}

#endif

}  // namespace

Unfilter::Unfilter(std::size_t distance, VectorLevel level) : distance_(distance), level_(level) {}

bool Unfilter::Row(std::uint8_t type, const std::uint8_t* filtered, const std::uint8_t* prior, std::uint8_t* out,
                   std::size_t length) const {
  const std::size_t d = distance_;
#if FLIPSTRIP_X86_64
  if (level_ >= VectorLevel::kSse2) {
    switch (type) {
      case kNone:
        std::memcpy(out, filtered, length);
        return true;
      case kSub:
        SubVector(filtered, out, length, d);
        return true;
      case kUp:
        if (level_ >= VectorLevel::kAvx2)
          UpAvx2(filtered, prior, out, length);
        else
          UpSse2(filtered, prior, out, length);
        return true;
      case kAverage:
        if (d < 3) break;
        PixelPaths(d)[0](filtered, prior, out, length);
        return true;
      case kPaeth:
        if (d < 3) break;
        PixelPaths(d)[level_ >= VectorLevel::kAvx2 ? 2 : 1](filtered, prior, out, length);
        return true;
      default:
        return false;
    }
  }
#endif
  switch (type) {
    case kNone:
      std::memcpy(out, filtered, length);
      return true;
    case kSub:
      SubFrom(0, filtered, out, length, d);
      return true;
    case kUp:
      UpFrom(0, filtered, prior, out, length);
      return true;
    case kAverage:
      AverageFrom(0, filtered, prior, out, length, d);
      return true;
    case kPaeth:
      PaethFrom(0, filtered, prior, out, length, d);
      return true;
    default:
      return false;
  }
}

}  // namespace flipstrip::png
