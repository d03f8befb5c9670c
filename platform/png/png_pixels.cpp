#include "platform/png/png_pixels.h"

#include <algorithm>

#include "platform/pixel_stores.h"

namespace flipstrip::png {

namespace {

constexpr TPixel kOpaque = 0xFF000000u;
constexpr TPixel kBlack = kOpaque;
constexpr TPixel kTransparent = 0;

constexpr TPixel Pack(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// round(c·255 / 65535) = round(c / 257); 257 is odd, so there is no tie.
constexpr std::uint32_t Scale16(std::uint32_t c) { return (c + 128) / 257; }

// round(c·a·255 / 65535²) = round(c·a / (255·257²)), in 64 bits (c·a alone fills 32): the 16-bit
// colour's premultiplied 8-bit value, what it shows over black. The divisor is odd, so
// there is no tie.
inline std::uint32_t Over16(std::uint32_t c, std::uint32_t a) {
  constexpr std::uint64_t kDivisor = 255ull * 257 * 257;
  return std::uint32_t((std::uint64_t(c) * a + kDivisor / 2) / kDivisor);
}

// The 8-bit straight colour of a 16-bit one c at 16-bit alpha a, whose 8-bit alpha is alpha (1 to
// 255): c cut to 8 bits, moved only as far as it must be for MultiplyRounded to give Over16(c, a),
// so that the pixel shows exactly as its 16 bits do. The 8-bit colours that premultiply to p are
// those from ceil((2p − 1)·255 / 2·alpha) up to ceil((2p + 1)·255 / 2·alpha) − 1 (no tie either).
inline std::uint32_t StraightChannel16(std::uint32_t c, std::uint32_t a, std::uint32_t alpha) {
  const std::uint32_t shown = Over16(c, a);
  const std::uint32_t least = shown == 0 ? 0 : ((2 * shown - 1) * 255 + 2 * alpha - 1) / (2 * alpha);
  const std::uint32_t most = std::min<std::uint32_t>(255, ((2 * shown + 1) * 255 + 2 * alpha - 1) / (2 * alpha) - 1);
  return std::clamp(Scale16(c), least, most);
}

inline std::uint32_t Sample16(const std::uint8_t* at) { return std::uint32_t(at[0]) << 8 | at[1]; }

inline TPixel Grey(std::uint32_t alpha, std::uint32_t level) { return alpha << 24 | level * 0x010101u; }

// A 16-bit colour and alpha, straight, in 8 bits; transparent (0) where the alpha rounds to 0.
inline TPixel Straight16(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha) {
  if (alpha == 0xFFFF) return Pack(0xFF, Scale16(red), Scale16(green), Scale16(blue));
  const std::uint32_t alpha8 = Scale16(alpha);
  if (alpha8 == 0) return kTransparent;
  return Pack(alpha8, StraightChannel16(red, alpha, alpha8), StraightChannel16(green, alpha, alpha8),
              StraightChannel16(blue, alpha, alpha8));
}

// A straight 8-bit pixel; transparent (0) at alpha 0, whose colour never shows.
constexpr TPixel Straight8(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return alpha == 0 ? kTransparent : Pack(alpha, red, green, blue);
}

// Every pixel's alpha bits are set in alphas only when every pixel was opaque.
constexpr bool AllOpaque(TPixel alphas) { return alphas >= kOpaque; }

std::array<TPixel, 256> LookupOf(SampleFormat format, const ColourChunks& colours) {
  std::array<TPixel, 256> lookup{};
  const int bits = format.bitDepth;
  if (format.colourType == ColourType::kPalette) {
    lookup.fill(kBlack);  // indices past the palette
    for (int i = 0; i < colours.paletteSize; ++i) {
      const std::uint32_t alpha = i < colours.alphaCount ? colours.paletteAlpha[std::size_t(i)] : 255;
      const ColourChunks::Rgb entry = colours.palette[std::size_t(i)];
      lookup[std::size_t(i)] = Straight8(alpha, entry.red, entry.green, entry.blue);
    }
  } else if (format.colourType == ColourType::kGrey && bits <= 8) {
    const std::uint32_t max = (1u << bits) - 1;
    for (std::uint32_t level = 0; level <= max; ++level) lookup[level] = Grey(0xFF, (level * 510 + max) / (2 * max));
    if (colours.hasKey && colours.keyGrey <= max) lookup[colours.keyGrey] = kTransparent;
  }
  return lookup;
}

}  // namespace

RowConverter::RowConverter(SampleFormat format, const ColourChunks& colours, bool streaming)
    : lookup_(LookupOf(format, colours)), lookupRows_(lookup_) {
  const int bits = format.bitDepth;
  hasKey_ = colours.hasKey;
  key_ = format.colourType == ColourType::kGrey
             ? std::array<std::uint16_t, 3>{colours.keyGrey, 0, 0}
             : std::array<std::uint16_t, 3>{colours.keyRed, colours.keyGreen, colours.keyBlue};

  switch (format.colourType) {
    case ColourType::kGrey:
    case ColourType::kPalette:
      convert_ = bits == 1   ? Lookup<1>
                 : bits == 2 ? Lookup<2>
                 : bits == 4 ? Lookup<4>
                 : bits == 8 ? (streaming ? Lookup8<true> : Lookup8<false>)
                             : Grey16;
      break;
    case ColourType::kRgb:
      convert_ = bits == 16 ? Rgb16 : hasKey_ ? Rgb8Key : Rgb8;
      break;
    case ColourType::kGreyAlpha:
      convert_ = bits == 16 ? GreyAlpha16 : GreyAlpha8;
      break;
    case ColourType::kRgba:
      convert_ = bits == 16 ? Rgba16 : streaming ? Rgba8<true> : Rgba8<false>;
      break;
  }
}

template <int kBits>
bool RowConverter::Lookup(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const TPixel* lookup = self.lookup_.data();
  constexpr std::uint32_t kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  TPixel alphas = kOpaque;
  std::uint32_t i = 0;
  for (; i + kPerByte <= count; i += kPerByte) {
    const unsigned byte = *stored++;
    for (std::uint32_t k = 0; k < kPerByte; ++k) alphas &= out[i + k] = lookup[byte >> (8 - kBits * (k + 1)) & kMask];
  }
  // The last byte of a row may hold fewer pixels than it has room for.
  for (std::uint32_t k = 0; i < count; ++i, ++k) alphas &= out[i] = lookup[*stored >> (8 - kBits * (k + 1)) & kMask];
  return AllOpaque(alphas);
}

template <bool kStreaming>
bool RowConverter::Lookup8(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  return self.lookupRows_.Row<kStreaming>(stored, std::int32_t(count), out);
}

bool RowConverter::Rgb8(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  for (std::uint32_t i = 0; i < count; ++i, stored += 3) out[i] = Pack(0xFF, stored[0], stored[1], stored[2]);
  return true;
}

bool RowConverter::Rgb8Key(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const auto [red, green, blue] = self.key_;
  TPixel alphas = kOpaque;
  for (std::uint32_t i = 0; i < count; ++i, stored += 3) {
    const bool isKey = stored[0] == red && stored[1] == green && stored[2] == blue;
    alphas &= out[i] = isKey ? kTransparent : Pack(0xFF, stored[0], stored[1], stored[2]);
  }
  return AllOpaque(alphas);
}

bool RowConverter::Rgb16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const auto [keyRed, keyGreen, keyBlue] = self.key_;
  TPixel alphas = kOpaque;
  for (std::uint32_t i = 0; i < count; ++i, stored += 6) {
    const std::uint32_t red = Sample16(stored), green = Sample16(stored + 2), blue = Sample16(stored + 4);
    const bool isKey = self.hasKey_ && red == keyRed && green == keyGreen && blue == keyBlue;
    alphas &= out[i] = isKey ? kTransparent : Pack(0xFF, Scale16(red), Scale16(green), Scale16(blue));
  }
  return AllOpaque(alphas);
}

bool RowConverter::Grey16(const RowConverter& self, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  const std::uint32_t key = self.hasKey_ ? self.key_[0] : 0x10000;  // no 16-bit sample equals 0x10000
  TPixel alphas = kOpaque;
  for (std::uint32_t i = 0; i < count; ++i, stored += 2) {
    const std::uint32_t level = Sample16(stored);
    alphas &= out[i] = level == key ? kTransparent : Grey(0xFF, Scale16(level));
  }
  return AllOpaque(alphas);
}

bool RowConverter::GreyAlpha8(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  TPixel alphas = kOpaque;
  for (std::uint32_t i = 0; i < count; ++i, stored += 2)
    alphas &= out[i] = Straight8(stored[1], stored[0], stored[0], stored[0]);
  return AllOpaque(alphas);
}

bool RowConverter::GreyAlpha16(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  TPixel alphas = kOpaque;
  for (std::uint32_t i = 0; i < count; ++i, stored += 4) {
    const std::uint32_t level = Sample16(stored);
    alphas &= out[i] = Straight16(level, level, level, Sample16(stored + 2));
  }
  return AllOpaque(alphas);
}

template <bool kStreaming>
bool RowConverter::Rgba8(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  std::uint32_t i = 0;
  TPixel alphas = kOpaque;
  const auto onePixel = [&] { alphas &= out[i] = Straight8(stored[3], stored[0], stored[1], stored[2]); };
#if FLIPSTRIP_X86_64
  if constexpr (kStreaming)
    for (const auto head = std::uint32_t(PixelsBeforeAligned<16>(out, std::int32_t(count))); i < head;
         ++i, stored += 4)
      onePixel();
  // Four pixels at a time (SSE2, which every x86-64 has), written out rather than left to the
  // compiler, which vectorises the plain loop at -O3 but not at -O2.
  const __m128i alphaMask = _mm_set1_epi32(int(kOpaque));
  const __m128i redBlueMask = _mm_set1_epi32(0x00FF00FF);
  const __m128i zero = _mm_setzero_si128();
  __m128i alphaLanes = alphaMask;
  for (; i + 4 <= count; i += 4, stored += 16) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored));
    // Little-endian, R G B A reads as 0xAABBGGRR: red and blue change places.
    const __m128i redBlue = _mm_and_si128(four, redBlueMask);
    const __m128i pixels = _mm_or_si128(_mm_andnot_si128(redBlueMask, four),
                                        _mm_or_si128(_mm_srli_epi32(redBlue, 16), _mm_slli_epi32(redBlue, 16)));
    const __m128i alpha = _mm_and_si128(four, alphaMask);
    alphaLanes = _mm_and_si128(alphaLanes, alpha);
    Store4<kStreaming>(out + i, _mm_andnot_si128(_mm_cmpeq_epi32(alpha, zero), pixels));
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphaLanes, alphaMask)) != 0xFFFF) alphas = 0;
#endif
  for (; i < count; ++i, stored += 4) onePixel();
  return AllOpaque(alphas);
}

bool RowConverter::Rgba16(const RowConverter&, const std::uint8_t* stored, std::uint32_t count, TPixel* out) {
  TPixel alphas = kOpaque;
  for (std::uint32_t i = 0; i < count; ++i, stored += 8)
    alphas &= out[i] =
        Straight16(Sample16(stored), Sample16(stored + 2), Sample16(stored + 4), Sample16(stored + 6));
  return AllOpaque(alphas);
}

}  // namespace flipstrip::png
