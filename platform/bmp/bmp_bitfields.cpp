/*
 * Decodes BMP rows of 16- or 32-bit pixels, whose red, green and blue are placed by bit masks,
 * into opaque TPixels. Each mask becomes a Channel. DecodeBitFieldRows picks the pixel size, and
 * DecodeRowsOfDepth picks a converter. On x86-64 that is a vector path when the processor and the
 * channels allow one. Otherwise it is a plain byte move for 8-bit channels, a lookup table per
 * channel, or a division per pixel. All paths give the level Channel::Scale would; the vector
 * paths use multiply-add-shift constants found to match it exactly, and each row's head and tail
 * go through the scalar converter.
 */
#include <bit>
#include <optional>
#include <vector>

#include "platform/bmp/bmp_bytes.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_row_stores.h"
#include "platform/bmp/bmp_stored_rows.h"
#include "platform/vector_level.h"

namespace flipstrip::bmp {

namespace {

// Channels up to this many bits scale through a table of 2^bits entries (64 KiB at most, built once
// per decode); wider ones, rare in practice, divide per pixel.
constexpr int kMaxTableBits = 16;

// One colour channel of a bit-field pixel. A mask with gaps in it is read as the span from its
// lowest to its highest set bit, the gaps reading as 0.
struct Channel {
  // Members are initialised in declaration order, so each one reads those before it. Mask 0x07E0
  // gives shift 5, field 0x3F, bits 6 and max 63. A gapped mask 0b1010 gives field 0b101, bits 3
  // and max 7. A zero mask gives 0 for all four, and bits 32 avoids the undefined 1u << 32.
  explicit Channel(std::uint32_t mask)
      : shift(mask == 0 ? 0 : unsigned(std::countr_zero(mask))),
        field(mask >> shift),
        bits(std::bit_width(field)),
        max(bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1) {}

  // The masking with field makes any gap bit read as 0.
  std::uint32_t ValueIn(std::uint32_t pixel) const { return pixel >> shift & field; }

  // round(value × 255 / (2^bits − 1)): the exact scaling, where shifting would be off by up to 7
  // levels. No value lies halfway: that would take 510 × value, an even number, to be an odd
  // multiple of the odd max.
  std::uint32_t Scale(std::uint32_t value) const {
    // A zero mask always reads as level 0.
    if (max == 0) return 0;
    // In 64 bits, because value × 510 passes 32 bits for wide fields. A 5-bit value of 16 gives
    // (8160 + 31) / 62 = 132, which is round(131.6).
    return std::uint32_t((std::uint64_t{value} * 510 + max) / (std::uint64_t{max} * 2));
  }

  // shift is the mask's lowest set bit; field is the mask moved down to bit 0; bits is the field's
  // width, gaps included; max is the largest value those bits hold, and 0 for an empty mask.
  unsigned shift;
  std::uint32_t field;
  int bits;
  std::uint32_t max;
};

// Three contiguous 8-bit channels, the common layout: no scaling at all.
class ByteChannels {
 public:
  // Only the shifts are kept, because an 8-bit channel's value is already its level.
  ByteChannels(const Channel& red, const Channel& green, const Channel& blue)
      : red_(red.shift), green_(green.shift), blue_(blue.shift) {}

  TPixel operator()(std::uint32_t pixel) const {
    // With masks 0xFF0000, 0xFF00 and 0xFF, pixel 0x00123456 becomes 0xFF123456.
    return kOpaque | (pixel >> red_ & 0xFF) << 16 | (pixel >> green_ & 0xFF) << 8 | (pixel >> blue_ & 0xFF);
  }

 private:
  unsigned red_, green_, blue_;
};

// Channels of up to kMaxTableBits bits: a table per channel maps each value to its 8-bit level.
class TableChannels {
 public:
  TableChannels(const Channel& red, const Channel& green, const Channel& blue)
      : red_(red), green_(green), blue_(blue) {}

  TPixel operator()(std::uint32_t pixel) const {
    return kOpaque | red_.Level(pixel) << 16 | green_.Level(pixel) << 8 | blue_.Level(pixel);
  }

 private:
  struct Table {
    // levels has field + 1 entries, up to 65,536, and Level masks with field, so the index never
    // passes the table.
    explicit Table(const Channel& channel) : shift(channel.shift), field(channel.field), levels(field + 1) {
      for (std::uint32_t value = 0; value <= field; ++value) levels[value] = std::uint8_t(channel.Scale(value));
    }
    std::uint32_t Level(std::uint32_t pixel) const { return levels[pixel >> shift & field]; }

    unsigned shift;
    std::uint32_t field;
    std::vector<std::uint8_t> levels;
  };

  Table red_, green_, blue_;
};

// Any channel wider than kMaxTableBits: scale every value on its own.
class DividedChannels {
 public:
  DividedChannels(const Channel& red, const Channel& green, const Channel& blue)
      : red_(red), green_(green), blue_(blue) {}

  // Used when a channel is wider than 16 bits; each value goes through Scale, in 64 bits.
  TPixel operator()(std::uint32_t pixel) const {
    return kOpaque | red_.Scale(red_.ValueIn(pixel)) << 16 | green_.Scale(green_.ValueIn(pixel)) << 8 |
           blue_.Scale(blue_.ValueIn(pixel));
  }

 private:
  Channel red_, green_, blue_;
};

template <int BytesPerPixel, typename Channels>
void DecodeRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out,
                const Channels& channels) {
  // BytesPerPixel is fixed at compile time, so choosing between Load16 and Load32 costs nothing
  // per pixel.
  ForEachStoredRow(source, layout, options, out, [&channels](const std::uint8_t* source, TPixel* destination, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x, source += BytesPerPixel)
      destination[x] = channels(BytesPerPixel == 2 ? Load16(source) : Load32(source));
  });
}

#if FLIPSTRIP_X86_64
// 32-bit pixels whose channels are whole bytes, in any order (the usual 0xFF0000, 0xFF00, 0xFF
// among them): the vector paths only move bytes.
bool AreBytes(const Channel& red, const Channel& green, const Channel& blue) {
  // A byte shuffle moves whole bytes, so each channel must also start on a byte boundary; an 8-bit
  // channel at shift 4 would straddle two bytes.
  const auto isByte = [](const Channel& channel) { return channel.field == 0xFF && channel.shift % 8 == 0; };
  return isByte(red) && isByte(green) && isByte(blue);
}

// One shuffle puts each lane's channel bytes in place.
struct ByteShuffle {
  ByteShuffle(const Channel& red, const Channel& green, const Channel& blue) {
    // In lane k, output bytes 0 to 2 take blue, green and red from source byte 4k + shift / 8.
    // With masks 0xFF0000, 0xFF00 and 0xFF, each lane's order is 0, 1, 2, −1.
    for (int lane = 0; lane < 4; ++lane) {
      const auto at = [lane](const Channel& channel) { return std::int8_t(4 * lane + int(channel.shift / 8)); };
      order[4 * lane] = at(blue);
      order[4 * lane + 1] = at(green);
      order[4 * lane + 2] = at(red);
      // A −1 index makes the shuffle write zero, which the OR with kOpaque in ShuffledBlock then
      // fills.
      order[4 * lane + 3] = -1;  // zero, then opaque
    }
  }
  std::int8_t order[16];
};

FLIPSTRIP_SSSE3 inline __m128i ShuffledBlock(const std::uint8_t* bytes, __m128i order) {
  return _mm_or_si128(_mm_shuffle_epi8(Load16Bytes(bytes), order), _mm_set1_epi32(std::int32_t(kOpaque)));
}

template <bool Streaming>
FLIPSTRIP_SSSE3 void ShuffleByteRow(const std::uint8_t* source, TPixel* destination, std::int32_t width,
                                    const ByteShuffle& shuffle, const ByteChannels& pixelOf) {
  const __m128i order = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle.order));
  std::int32_t x = 0;
  // Streaming stores need a 16-byte-aligned destination, so the pixels before that point are
  // converted one by one.
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<16>(destination, width) : 0; x < head; ++x)
    destination[x] = pixelOf(Load32(source + 4 * std::size_t(x)));
  // 16 pixels are 64 source bytes: the four loads come first, then the four stores.
  for (; x + 16 <= width; x += 16) {
    const std::uint8_t* bytes = source + 4 * std::size_t(x);
    const __m128i pixels0 = ShuffledBlock(bytes, order), pixels1 = ShuffledBlock(bytes + 16, order),
                  pixels2 = ShuffledBlock(bytes + 32, order), pixels3 = ShuffledBlock(bytes + 48, order);
    Store4<Streaming>(destination + x, pixels0);
    Store4<Streaming>(destination + x + 4, pixels1);
    Store4<Streaming>(destination + x + 8, pixels2);
    Store4<Streaming>(destination + x + 12, pixels3);
  }
  // Whole blocks of four, then single pixels, finish the row.
  for (; x + 4 <= width; x += 4) Store4<Streaming>(destination + x, ShuffledBlock(source + 4 * std::size_t(x), order));
  for (; x < width; ++x) destination[x] = pixelOf(Load32(source + 4 * std::size_t(x)));
}

// Without byte shuffles (x86-64 processors before about 2011): three shifts and masks.
struct ByteShifts {
  // Each count sits in the low 64 bits of its register, where _mm_srl_epi32 reads it.
  __m128i red, green, blue;  // shift counts
};

inline __m128i ShiftedBlock(const std::uint8_t* bytes, const ByteShifts& shifts) {
  const __m128i pixels = Load16Bytes(bytes), byte = _mm_set1_epi32(0xFF);
  // Each channel is moved down to bit 0, masked to one byte, and shifted to its place in the
  // TPixel.
  const __m128i red = _mm_slli_epi32(_mm_and_si128(_mm_srl_epi32(pixels, shifts.red), byte), 16);
  const __m128i green = _mm_slli_epi32(_mm_and_si128(_mm_srl_epi32(pixels, shifts.green), byte), 8);
  const __m128i blue = _mm_and_si128(_mm_srl_epi32(pixels, shifts.blue), byte);
  return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, _mm_set1_epi32(std::int32_t(kOpaque))));
}

template <bool Streaming>
void ShiftByteRow(const std::uint8_t* source, TPixel* destination, std::int32_t width, const ByteShifts& shifts,
                  const ByteChannels& pixelOf) {
  std::int32_t x = 0;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<16>(destination, width) : 0; x < head; ++x)
    destination[x] = pixelOf(Load32(source + 4 * std::size_t(x)));
  // The SSE2 path does four pixels a step with no unrolling.
  for (; x + 4 <= width; x += 4) Store4<Streaming>(destination + x, ShiftedBlock(source + 4 * std::size_t(x), shifts));
  for (; x < width; ++x) destination[x] = pixelOf(Load32(source + 4 * std::size_t(x)));
}

// Scaled channels in vector lanes: a channel's level is Scale(value) computed as
// (value × multiplier + addend) >> shift, with constants for which that is exact for every value
// and no step passes the lane's bits. In 16-bit lanes they exist for every channel of up to 9 bits,
// in 32-bit lanes for every one of up to 16.
struct LaneScale {
  // For a 5-bit channel, multiplier 527, addend 23 and shift 6 are such constants: value 16 gives
  // (8432 + 23) >> 6 = 132, as Scale does.
  unsigned position;  // of the channel in the pixel
  std::uint32_t field, multiplier, addend;
  unsigned shift;

  std::uint32_t Level(std::uint32_t pixel) const {
    return ((pixel >> position & field) * multiplier + addend) >> shift;
  }
};

// Tries shifts from 0 up, and for each shift the two multipliers nearest 255 × 2^shift / max. It
// returns the first pair for which an addend exists that reproduces Scale for every value 0 to
// max. A zero mask gets all-zero constants, which give level 0.
std::optional<LaneScale> FindLaneScale(const Channel& channel, int laneBits) {
  if (channel.max == 0) return LaneScale{0, 0, 0, 0, 0};
  // These are the width limits within which the header comment says constants exist; wider
  // channels are refused without searching.
  if (channel.bits > (laneBits == 16 ? 9 : 16)) return std::nullopt;
  const std::int64_t limit = std::int64_t{1} << laneBits;
  for (unsigned shift = 0; shift < unsigned(laneBits); ++shift) {
    const std::int64_t near = (std::int64_t{255} << shift) / channel.max;
    for (const std::int64_t multiplier : {near, near + 1}) {
      // Each value's level asks for the addend to lie in a range; the ranges must meet, below
      // what would take the largest value past the lane.
      std::int64_t lowest = 0, highest = limit - 1 - channel.max * multiplier;
      for (std::uint32_t value = 0; value <= channel.max && lowest <= highest; ++value) {
        const std::int64_t level = channel.Scale(value), product = value * multiplier;
        // Level L needs L × 2^shift ≤ product + addend ≤ (L + 1) × 2^shift − 1; each value narrows
        // the range.
        lowest = std::max(lowest, (level << shift) - product);
        highest = std::min(highest, ((level + 1) << shift) - 1 - product);
      }
      // The smallest addend that fits is taken.
      if (lowest <= highest)
        return LaneScale{channel.shift, channel.field, std::uint32_t(multiplier), std::uint32_t(lowest), shift};
    }
  }
  return std::nullopt;
}

struct LaneScales {
  LaneScale red, green, blue;

  TPixel operator()(std::uint32_t pixel) const {
    return kOpaque | red.Level(pixel) << 16 | green.Level(pixel) << 8 | blue.Level(pixel);
  }
};

std::optional<LaneScales> FindLaneScales(const Channel& red, const Channel& green, const Channel& blue,
                                         int laneBits) {
  const std::optional<LaneScale> redScale = FindLaneScale(red, laneBits), greenScale = FindLaneScale(green, laneBits),
                                 blueScale = FindLaneScale(blue, laneBits);
  // All three channels must have constants, or the caller falls back to the scalar path.
  if (!redScale || !greenScale || !blueScale) return std::nullopt;
  return LaneScales{*redScale, *greenScale, *blueScale};
}

struct LaneConstants {
  // A count of 16 or more clears each 16-bit lane, just as a shift of a 16-bit pixel by that much
  // gives 0 on the scalar path. The 16-bit constants hold values below 2^16 as bit patterns, which
  // the logical shift and low multiply treat as unsigned.
  explicit LaneConstants(const LaneScale& scale)
      : position(_mm_cvtsi32_si128(int(std::min(scale.position, 16u)))),
        field(_mm_set1_epi16(std::int16_t(scale.field))),
        multiplier(_mm_set1_epi16(std::int16_t(scale.multiplier))),
        addend(_mm_set1_epi16(std::int16_t(scale.addend))),
        shift(_mm_cvtsi32_si128(int(scale.shift))) {}

  __m128i Levels(__m128i pixels) const {
    const __m128i values = _mm_and_si128(_mm_srl_epi16(pixels, position), field);
    return _mm_srl_epi16(_mm_add_epi16(_mm_mullo_epi16(values, multiplier), addend), shift);
  }

  __m128i position, field, multiplier, addend, shift;
};

template <bool Streaming>
void ScaleRow16(const std::uint8_t* source, TPixel* destination, std::int32_t width, const LaneScales& scales) {
  const LaneConstants red(scales.red), green(scales.green), blue(scales.blue);
  const __m128i opaque = _mm_set1_epi16(std::int16_t(0xFF00));
  std::int32_t x = 0;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<16>(destination, width) : 0; x < head; ++x)
    destination[x] = scales(Load16(source + 2 * std::size_t(x)));
  // Eight 16-bit pixels fill one 16-byte load.
  for (; x + 8 <= width; x += 8) {
    const __m128i pixels = Load16Bytes(source + 2 * std::size_t(x));
    // Each 16-bit lane gets blue | green << 8 and red | 0xFF00. Interleaving the two gives 32-bit
    // lanes of 0xFF, red, green, blue: lanes 0x5634 and 0xFF12 make 0xFF125634.
    const __m128i blueGreen = _mm_or_si128(blue.Levels(pixels), _mm_slli_epi16(green.Levels(pixels), 8));
    const __m128i redOpaque = _mm_or_si128(red.Levels(pixels), opaque);
    Store4<Streaming>(destination + x, _mm_unpacklo_epi16(blueGreen, redOpaque));
    Store4<Streaming>(destination + x + 4, _mm_unpackhi_epi16(blueGreen, redOpaque));
  }
  for (; x < width; ++x) destination[x] = scales(Load16(source + 2 * std::size_t(x)));
}

// The same with 32-byte registers, sixteen pixels a step.
struct WideLaneConstants {
  FLIPSTRIP_AVX2 explicit WideLaneConstants(const LaneScale& scale)
      : position(_mm_cvtsi32_si128(int(std::min(scale.position, 16u)))),
        field(_mm256_set1_epi16(std::int16_t(scale.field))),
        multiplier(_mm256_set1_epi16(std::int16_t(scale.multiplier))),
        addend(_mm256_set1_epi16(std::int16_t(scale.addend))),
        shift(_mm_cvtsi32_si128(int(scale.shift))) {}

  FLIPSTRIP_AVX2 __m256i Levels(__m256i pixels) const {
    const __m256i values = _mm256_and_si256(_mm256_srl_epi16(pixels, position), field);
    return _mm256_srl_epi16(_mm256_add_epi16(_mm256_mullo_epi16(values, multiplier), addend), shift);
  }

  __m128i position;
  __m256i field, multiplier, addend;
  __m128i shift;
};

template <bool Streaming>
FLIPSTRIP_AVX2 void ScaleRow16Wide(const std::uint8_t* source, TPixel* destination, std::int32_t width,
                                   const LaneScales& scales) {
  const WideLaneConstants red(scales.red), green(scales.green), blue(scales.blue);
  const __m256i opaque = _mm256_set1_epi16(std::int16_t(0xFF00));
  std::int32_t x = 0;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<32>(destination, width) : 0; x < head; ++x)
    destination[x] = scales(Load16(source + 2 * std::size_t(x)));
  for (; x + 16 <= width; x += 16) {
    // Pixels 0-3 and 8-11 in the low half, so that interleaving within halves keeps their order.
    const __m256i pixels = _mm256_permute4x64_epi64(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 2 * std::size_t(x))), 0xD8);
    const __m256i blueGreen = _mm256_or_si256(blue.Levels(pixels), _mm256_slli_epi16(green.Levels(pixels), 8));
    const __m256i redOpaque = _mm256_or_si256(red.Levels(pixels), opaque);
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, redOpaque), high = _mm256_unpackhi_epi16(blueGreen, redOpaque);
    // After the permute, low holds pixels 0–7 and high holds pixels 8–15, in order.
    Store8<Streaming>(destination + x, low);
    Store8<Streaming>(destination + x + 8, high);
  }
  for (; x < width; ++x) destination[x] = scales(Load16(source + 2 * std::size_t(x)));
}

// 32-bit pixels with other channels, of up to 16 bits each: eight pixels a step in 32-bit lanes.
struct WideLaneConstants32 {
  // In 32-bit lanes, positions up to 31 need no clamp, and channels of up to 16 bits get their
  // constants from the 32-bit search.
  FLIPSTRIP_AVX2 explicit WideLaneConstants32(const LaneScale& scale)
      : position(_mm_cvtsi32_si128(int(scale.position))),
        field(_mm256_set1_epi32(std::int32_t(scale.field))),
        multiplier(_mm256_set1_epi32(std::int32_t(scale.multiplier))),
        addend(_mm256_set1_epi32(std::int32_t(scale.addend))),
        shift(_mm_cvtsi32_si128(int(scale.shift))) {}

  FLIPSTRIP_AVX2 __m256i Levels(__m256i pixels) const {
    const __m256i values = _mm256_and_si256(_mm256_srl_epi32(pixels, position), field);
    return _mm256_srl_epi32(_mm256_add_epi32(_mm256_mullo_epi32(values, multiplier), addend), shift);
  }

  __m128i position;
  __m256i field, multiplier, addend;
  __m128i shift;
};

template <bool Streaming>
FLIPSTRIP_AVX2 void ScaleRow32Wide(const std::uint8_t* source, TPixel* destination, std::int32_t width,
                                   const LaneScales& scales) {
  const WideLaneConstants32 red(scales.red), green(scales.green), blue(scales.blue);
  const __m256i opaque = _mm256_set1_epi32(std::int32_t(kOpaque));
  std::int32_t x = 0;
  for (const std::int32_t head = Streaming ? PixelsBeforeAligned<32>(destination, width) : 0; x < head; ++x)
    destination[x] = scales(Load32(source + 4 * std::size_t(x)));
  for (; x + 8 <= width; x += 8) {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 4 * std::size_t(x)));
    // The channels are shifted into place within each 32-bit lane, so no interleave is needed.
    const __m256i redGreen =
        _mm256_or_si256(_mm256_slli_epi32(red.Levels(pixels), 16), _mm256_slli_epi32(green.Levels(pixels), 8));
    const __m256i colour = _mm256_or_si256(_mm256_or_si256(redGreen, blue.Levels(pixels)), opaque);
    Store8<Streaming>(destination + x, colour);
  }
  for (; x < width; ++x) destination[x] = scales(Load32(source + 4 * std::size_t(x)));
}

// True when a vector path decoded the rows.
template <int BytesPerPixel>
bool DecodeRowsInVectors(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out,
                         const Channel& red, const Channel& green, const Channel& blue) {
  // SSE2 is the minimum. 32-bit byte channels use the shuffle path with SSSE3 or the shift path
  // without it. Other 32-bit channels need AVX2 and lane scales. 16-bit pixels need 16-bit lane
  // scales, with the AVX2 or SSE2 width chosen per row. Returning false leaves the rows to the
  // scalar converters.
  const VectorLevel level = UsableVectorLevel();
  if (level < VectorLevel::kSse2) return false;
  if constexpr (BytesPerPixel == 4) {
    if (!AreBytes(red, green, blue)) {
      if (level < VectorLevel::kAvx2) return false;
      const std::optional<LaneScales> scales = FindLaneScales(red, green, blue, 32);
      if (!scales) return false;
      DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
        ScaleRow32Wide<decltype(streaming)::value>(row, pixels, width, *scales);
      });
      return true;
    }
    const ByteChannels pixelOf(red, green, blue);
    if (level >= VectorLevel::kSsse3) {
      const ByteShuffle shuffle(red, green, blue);
      DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
        ShuffleByteRow<decltype(streaming)::value>(row, pixels, width, shuffle, pixelOf);
      });
    } else {
      const ByteShifts shifts{_mm_cvtsi32_si128(int(red.shift)), _mm_cvtsi32_si128(int(green.shift)),
                              _mm_cvtsi32_si128(int(blue.shift))};
      DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
        ShiftByteRow<decltype(streaming)::value>(row, pixels, width, shifts, pixelOf);
      });
    }
    return true;
  } else {
    const std::optional<LaneScales> scales = FindLaneScales(red, green, blue, 16);
    if (!scales) return false;
    DecodeStoredRows(source, layout, options, out, [&](auto row, auto pixels, auto width, auto streaming) {
      if (level >= VectorLevel::kAvx2)
        ScaleRow16Wide<decltype(streaming)::value>(row, pixels, width, *scales);
      else
        ScaleRow16<decltype(streaming)::value>(row, pixels, width, *scales);
    });
    return true;
  }
}
#endif

template <int BytesPerPixel>
void DecodeRowsOfDepth(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out) {
  // One Channel per mask serves as the input to every path below.
  const Channel red(layout.masks.red), green(layout.masks.green), blue(layout.masks.blue);
#if FLIPSTRIP_X86_64
  if (DecodeRowsInVectors<BytesPerPixel>(source, layout, options, out, red, green, blue)) return;
#endif
  // Unlike AreBytes, this test allows any shift, because ByteChannels shifts each channel
  // separately.
  const auto isByte = [](const Channel& channel) { return channel.field == 0xFF; };
  const auto fitsTable = [](const Channel& channel) { return channel.bits <= kMaxTableBits; };
  if (isByte(red) && isByte(green) && isByte(blue))
    DecodeRows<BytesPerPixel>(source, layout, options, out, ByteChannels(red, green, blue));
  else if (fitsTable(red) && fitsTable(green) && fitsTable(blue))
    DecodeRows<BytesPerPixel>(source, layout, options, out, TableChannels(red, green, blue));
  else
    DecodeRows<BytesPerPixel>(source, layout, options, out, DividedChannels(red, green, blue));
}

}  // namespace

void DecodeBitFieldRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out) {
  // 16-bit pixels take two bytes each; every other depth is read as 32 bits.
  if (layout.bitsPerPixel == 16)
    DecodeRowsOfDepth<2>(source, layout, options, out);
  else
    DecodeRowsOfDepth<4>(source, layout, options, out);
}

}  // namespace flipstrip::bmp
