#include "platform/png/png_pixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flipstrip::png {

namespace {

constexpr TPixel kOpaque = 0xFF000000u;
constexpr TPixel kBlack = kOpaque;

constexpr TPixel Pack(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return kOpaque | red << 16 | green << 8 | blue;
}

// round(c·a / 255) for 8-bit c and a, exactly: the classic divide-by-255 that never meets a tie.
constexpr std::uint32_t Over8(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

// round(c·255 / 65535) = round(c / 257); 257 is odd, so there is no tie.
constexpr std::uint32_t Scale16(std::uint32_t c) { return (c + 128) / 257; }

// round(c·a·255 / 65535²) = round(c·a / (255·257²)), in 64 bits (c·a alone fills 32); the divisor is
// odd, so there is no tie. Callers spare opaque and transparent pixels, a sprite's bulk, the division.
inline std::uint32_t Over16(std::uint32_t c, std::uint32_t a) {
  constexpr std::uint64_t kDivisor = 255ull * 257 * 257;
  return std::uint32_t((std::uint64_t(c) * a + kDivisor / 2) / kDivisor);
}

inline std::uint32_t Sample16(const std::uint8_t* at) { return std::uint32_t(at[0]) << 8 | at[1]; }

inline TPixel Grey(std::uint32_t level) { return kOpaque | level * 0x010101u; }

// Writes four pixels, two to each half, with a single 16-byte store where the machine has one.
inline void StoreFour(TPixel* out, std::uint64_t low, std::uint64_t high) {
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_set_epi64x(std::int64_t(high), std::int64_t(low)));
#else
  // Each pair's first pixel is its low half, whatever the byte order.
  out[0] = TPixel(low);
  out[1] = TPixel(low >> 32);
  out[2] = TPixel(high);
  out[3] = TPixel(high >> 32);
#endif
}

}  // namespace

RowConverter::RowConverter(SampleFormat format, const ColourChunks& colours) {
  const int bits = format.bitDepth;
  if (format.colourType == ColourType::kPalette) {
    lookup_.fill(kBlack);  // indices past the palette
    for (int i = 0; i < colours.paletteSize; ++i) {
      const std::uint32_t alpha = i < colours.alphaCount ? colours.paletteAlpha[std::size_t(i)] : 255;
      const ColourChunks::Rgb entry = colours.palette[std::size_t(i)];
      lookup_[std::size_t(i)] = Pack(Over8(entry.red, alpha), Over8(entry.green, alpha), Over8(entry.blue, alpha));
    }
  } else if (format.colourType == ColourType::kGrey && bits <= 8) {
    const std::uint32_t max = (1u << bits) - 1;
    for (std::uint32_t level = 0; level <= max; ++level) lookup_[level] = Grey((level * 510 + max) / (2 * max));
    if (colours.hasKey && colours.keyGrey <= max) lookup_[colours.keyGrey] = kBlack;
  }
  hasKey_ = colours.hasKey;
  key_ = format.colourType == ColourType::kGrey
             ? std::array<std::uint16_t, 3>{colours.keyGrey, 0, 0}
             : std::array<std::uint16_t, 3>{colours.keyRed, colours.keyGreen, colours.keyBlue};

  switch (format.colourType) {
    case ColourType::kGrey:
    case ColourType::kPalette:
      convert_ = bits == 1 ? Lookup<1> : bits == 2 ? Lookup<2> : bits == 4 ? Lookup<4> : bits == 8 ? Lookup<8> : Grey16;
      break;
    case ColourType::kRgb:
      convert_ = bits == 16 ? Rgb16 : hasKey_ ? Rgb8Key : Rgb8;
      break;
    case ColourType::kGreyAlpha:
      convert_ = bits == 16 ? GreyAlpha16 : GreyAlpha8;
      break;
    case ColourType::kRgba:
      convert_ = bits == 16 ? Rgba16 : Rgba8;
      break;
  }
}

template <int kBits>
void RowConverter::Lookup(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const TPixel* lookup = self.lookup_.data();
  if constexpr (kBits == 8) {
    // Four pixels to a store: one store a pixel is what limits this loop, not the lookups. Eight
    // equal indices, common in a sprite's background, take one lookup.
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, stored + i, sizeof eight);
      if (eight == (eight & 0xFF) * 0x0101010101010101u) {
        const std::uint64_t two = lookup[eight & 0xFF] * 0x0000000100000001u;
        StoreFour(out + i, two, two);
        StoreFour(out + i + 4, two, two);
        continue;
      }
      for (std::uint32_t k = i; k < i + 8; k += 4) {
        const std::uint64_t low = lookup[stored[k]] | std::uint64_t(lookup[stored[k + 1]]) << 32;
        const std::uint64_t high = lookup[stored[k + 2]] | std::uint64_t(lookup[stored[k + 3]]) << 32;
        StoreFour(out + k, low, high);
      }
    }
    for (; i + 4 <= count; i += 4) {
      const std::uint64_t low = lookup[stored[i]] | std::uint64_t(lookup[stored[i + 1]]) << 32;
      const std::uint64_t high = lookup[stored[i + 2]] | std::uint64_t(lookup[stored[i + 3]]) << 32;
      StoreFour(out + i, low, high);
    }
    for (; i < count; ++i) out[i] = lookup[stored[i]];
  } else {
    constexpr std::uint32_t kPerByte = 8 / kBits;
    constexpr unsigned kMask = (1u << kBits) - 1;
    std::uint32_t i = 0;
    for (; i + kPerByte <= count; i += kPerByte) {
      const unsigned byte = *stored++;
      for (std::uint32_t k = 0; k < kPerByte; ++k) out[i + k] = lookup[byte >> (8 - kBits * (k + 1)) & kMask];
    }
    // The last byte of a row may hold fewer pixels than it has room for.
    for (std::uint32_t k = 0; i < count; ++i, ++k) out[i] = lookup[*stored >> (8 - kBits * (k + 1)) & kMask];
  }
}

void RowConverter::Rgb8(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  for (std::uint32_t i = 0; i < count; ++i, stored += 3) out[i] = Pack(stored[0], stored[1], stored[2]);
}

void RowConverter::Rgb8Key(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const auto [red, green, blue] = self.key_;
  for (std::uint32_t i = 0; i < count; ++i, stored += 3) {
    const bool isKey = stored[0] == red && stored[1] == green && stored[2] == blue;
    out[i] = isKey ? kBlack : Pack(stored[0], stored[1], stored[2]);
  }
}

void RowConverter::Rgb16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const auto [keyRed, keyGreen, keyBlue] = self.key_;
  for (std::uint32_t i = 0; i < count; ++i, stored += 6) {
    const std::uint32_t red = Sample16(stored), green = Sample16(stored + 2), blue = Sample16(stored + 4);
    const bool isKey = self.hasKey_ && red == keyRed && green == keyGreen && blue == keyBlue;
    out[i] = isKey ? kBlack : Pack(Scale16(red), Scale16(green), Scale16(blue));
  }
}

void RowConverter::Grey16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const std::uint32_t key = self.hasKey_ ? self.key_[0] : 0x10000;  // no 16-bit sample equals 0x10000
  for (std::uint32_t i = 0; i < count; ++i, stored += 2) {
    const std::uint32_t level = Sample16(stored);
    out[i] = level == key ? kBlack : Grey(Scale16(level));
  }
}

void RowConverter::GreyAlpha8(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  for (std::uint32_t i = 0; i < count; ++i, stored += 2) out[i] = Grey(Over8(stored[0], stored[1]));
}

void RowConverter::GreyAlpha16(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  for (std::uint32_t i = 0; i < count; ++i, stored += 4) {
    const std::uint32_t level = Sample16(stored), alpha = Sample16(stored + 2);
    out[i] = alpha == 0xFFFF ? Grey(Scale16(level)) : alpha == 0 ? kBlack : Grey(Over16(level, alpha));
  }
}

void RowConverter::Rgba8(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  std::uint32_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes, the same arithmetic as Over8; written out rather than
  // left to the compiler, which vectorises the plain loop at -O3 but not at -O2.
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  const auto composite = [&](__m128i rgba) {  // two pixels, R G B A in each four lanes
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, 0xFF), 0xFF);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(rgba, alpha), half);
    const __m128i over = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    // R G B A to B G R and an opaque alpha: the byte order of 0xFFRRGGBB.
    const __m128i bgra =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(over, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    return _mm_or_si128(bgra, opaque);
  };
  // Most of a sprite is wholly opaque or wholly transparent: four such pixels need no arithmetic.
  const __m128i alphaMask = _mm_set1_epi32(int(kOpaque));
  const __m128i redBlueMask = _mm_set1_epi32(0x00FF00FF);
  for (; i + 4 <= count; i += 4, stored += 16) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored));
    const __m128i alphas = _mm_and_si128(four, alphaMask);
    __m128i pixels;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xFFFF) {
      // Little-endian, R G B A reads as 0xAABBGGRR: red and blue change places.
      const __m128i redBlue = _mm_and_si128(four, redBlueMask);
      pixels = _mm_or_si128(_mm_andnot_si128(redBlueMask, four),
                            _mm_or_si128(_mm_srli_epi32(redBlue, 16), _mm_slli_epi32(redBlue, 16)));
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) {
      pixels = alphaMask;  // black
    } else {
      pixels = _mm_packus_epi16(composite(_mm_unpacklo_epi8(four, zero)), composite(_mm_unpackhi_epi8(four, zero)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), pixels);
  }
#endif
  for (; i < count; ++i, stored += 4) {
    const std::uint32_t alpha = stored[3];
    out[i] = Pack(Over8(stored[0], alpha), Over8(stored[1], alpha), Over8(stored[2], alpha));
  }
}

void RowConverter::Rgba16(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  for (std::uint32_t i = 0; i < count; ++i, stored += 8) {
    const std::uint32_t red = Sample16(stored), green = Sample16(stored + 2), blue = Sample16(stored + 4);
    const std::uint32_t alpha = Sample16(stored + 6);
    if (alpha == 0xFFFF)
      out[i] = Pack(Scale16(red), Scale16(green), Scale16(blue));
    else if (alpha == 0)
      out[i] = kBlack;
    else
      out[i] = Pack(Over16(red, alpha), Over16(green, alpha), Over16(blue, alpha));
  }
}

}  // namespace flipstrip::png
