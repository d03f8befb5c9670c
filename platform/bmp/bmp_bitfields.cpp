#include <bit>
#include <vector>

#include "platform/bmp/bmp_bytes.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/bmp_stored_rows.h"

namespace flipstrip::bmp {

namespace {

// Channels up to this many bits scale through a table of 2^bits entries (64 KiB at most, built once
// per decode); wider ones, rare in practice, divide per pixel.
constexpr int kMaxTableBits = 16;

// One colour channel of a bit-field pixel. A mask with gaps in it is read as the span from its
// lowest to its highest set bit, the gaps reading as 0.
struct Channel {
  explicit Channel(std::uint32_t mask)
      : shift(mask == 0 ? 0 : unsigned(std::countr_zero(mask))),
        field(mask >> shift),
        bits(std::bit_width(field)),
        max(bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1) {}

  std::uint32_t ValueIn(std::uint32_t pixel) const { return pixel >> shift & field; }

  // round(value × 255 / (2^bits − 1)): the exact scaling, where shifting would be off by up to 7
  // levels. No value lies halfway: that would take 510 × value, an even number, to be an odd
  // multiple of the odd max.
  std::uint32_t Scale(std::uint32_t value) const {
    if (max == 0) return 0;
    return std::uint32_t((std::uint64_t{value} * 510 + max) / (std::uint64_t{max} * 2));
  }

  unsigned shift;
  std::uint32_t field;
  int bits;
  std::uint32_t max;
};

// Three contiguous 8-bit channels, the common layout: no scaling at all.
class ByteChannels {
 public:
  ByteChannels(const Channel& red, const Channel& green, const Channel& blue)
      : red_(red.shift), green_(green.shift), blue_(blue.shift) {}

  TPixel operator()(std::uint32_t pixel) const {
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
  ForEachStoredRow(source, layout, options, out, [&channels](const std::uint8_t* source, TPixel* destination, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x, source += BytesPerPixel)
      destination[x] = channels(BytesPerPixel == 2 ? Load16(source) : Load32(source));
  });
}

template <int BytesPerPixel>
void DecodeRowsOfDepth(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out) {
  const Channel red(layout.masks.red), green(layout.masks.green), blue(layout.masks.blue);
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
  if (layout.bitsPerPixel == 16)
    DecodeRowsOfDepth<2>(source, layout, options, out);
  else
    DecodeRowsOfDepth<4>(source, layout, options, out);
}

}  // namespace flipstrip::bmp
