// What each stored-row format decodes to: palettes, bit depths, masks and their scaling, row order.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "platform/bmp/bmp_row_stores.h"
#include "platform/bmp/bmp_stored_rows.h"
#include "tests/support/vector_levels.h"

namespace flipstrip::testing {
namespace {

TEST(BmpPixels, LiteralTwoByTwoFile) {
  const std::vector<std::uint8_t> file = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header: size, reserved, pixel offset
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,             // info header: size, width, height
      1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,            // planes, bits, no compression, image size
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // resolution, colours used, important
      0xFF, 0, 0, 0, 0xFF, 0, 0, 0,                    // bottom row: blue, green, padding
      0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,              // top row: red, white, padding
  };
  ASSERT_EQ(file.size(), 70u);
  EXPECT_TRUE(DecodesTo(file, 2, 2, {0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF00FF00}));
}

// Every width from 1 to 20 in two rows, each pixel's bytes distinct, the last row without its
// padding: the four-pixel blocks of the 24-bit path, the pixels after them, and no read past the
// file's end (the copy is allocated to the file's exact length, for AddressSanitizer).
TEST(BmpPixels, Bgr24EveryWidthUpToTwenty) {
  for (std::int32_t width = 1; width <= 20; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> rows(stride + std::size_t(width) * 3);
    std::vector<TPixel> expected(std::size_t(width) * 2);
    for (std::int32_t stored = 0; stored < 2; ++stored)
      for (std::int32_t x = 0; x < width; ++x) {
        const auto blue = std::uint8_t(stored * 64 + x);
        const auto green = std::uint8_t(blue + 128);
        const auto red = std::uint8_t(255 - blue);
        std::uint8_t* at = rows.data() + std::size_t(stored) * stride + std::size_t(x) * 3;
        at[0] = blue, at[1] = green, at[2] = red;
        expected[std::size_t(1 - stored) * std::size_t(width) + std::size_t(x)] =
            0xFF000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
      }
    const std::vector<std::uint8_t> built = BuildBmp({.width = width, .height = 2, .pixels = rows});
    // A copy whose capacity is exactly its size, so AddressSanitizer sees any read past the last row.
    const std::vector<std::uint8_t> exact(built.begin(), built.end());
    EXPECT_TRUE(DecodesTo(exact, width, 2, expected));
  }
}

struct PixelCase {
  std::string name;
  BmpParts parts;
  std::vector<TPixel> expected;  // top-down
};

void PrintTo(const PixelCase& pixels, std::ostream* out) { *out << pixels.name; }

class BmpPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(BmpPixels, DecodesToItsColours) {
  const BmpParts& parts = GetParam().parts;
  EXPECT_TRUE(DecodesTo(BuildBmp(parts), parts.width, std::abs(parts.height), GetParam().expected));
}

constexpr TPixel kBlack = 0xFF000000;
constexpr TPixel kWhite = 0xFFFFFFFF;
const std::vector<std::uint32_t> kTwoColours = {0x102030, 0x405060};
const std::vector<std::uint32_t> kFourColours = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
constexpr TPixel kColour0 = 0xFF102030, kColour1 = 0xFF405060, kColour2 = 0xFF708090, kColour3 = 0xFFA0B0C0;

// 16-bit words and 32-bit words as stored, little-endian.
std::vector<std::uint8_t> Words16(std::initializer_list<std::uint16_t> words) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t word : words) bytes.insert(bytes.end(), {std::uint8_t(word), std::uint8_t(word >> 8)});
  return bytes;
}

std::vector<std::uint8_t> Words32(std::initializer_list<std::uint32_t> words) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t word : words)
    bytes.insert(bytes.end(),
                 {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16), std::uint8_t(word >> 24)});
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Indexed, BmpPixels,
    ::testing::Values(
        // Ten pixels cross a byte: eight from the first byte, two from the high bits of the next.
        PixelCase{"OneBitAcrossBytes",
                  {.width = 10, .bitsPerPixel = 1, .palette = {0x102030, 0xA0B0C0}, .pixels = {0b10110010, 0x40, 0, 0}},
                  {kColour3, kColour0, kColour3, kColour3, kColour0, kColour0, kColour3, kColour0, kColour0, kColour3}},
        PixelCase{"TwoBits",
                  {.width = 5, .bitsPerPixel = 2, .palette = kFourColours, .pixels = {0b00011011, 0b10000000, 0, 0}},
                  {kColour0, kColour1, kColour2, kColour3, kColour2}},
        // A palette of three: index 15 lies beyond it and is black.
        PixelCase{"FourBitsIndexBeyondPalette",
                  {.width = 3, .bitsPerPixel = 4, .palette = {0x102030, 0x405060, 0x708090},
                   .pixels = {0x1F, 0x20, 0, 0}},
                  {kColour1, kBlack, kColour2}},
        PixelCase{"EightBitsShortPalette",
                  {.width = 4, .bitsPerPixel = 8, .palette = kTwoColours, .pixels = {0, 1, 2, 255}},
                  {kColour0, kColour1, kBlack, kBlack}},
        // The colours-used word, not the room before the pixels, says how long the palette is.
        PixelCase{"ColoursUsedShortensPalette",
                  {.width = 2, .bitsPerPixel = 8, .colorsUsed = 1, .palette = kTwoColours, .pixels = {0, 1, 0, 0}},
                  {kColour0, kBlack}},
        PixelCase{"GapBeforePixels",
                  {.width = 2, .bitsPerPixel = 8, .palette = kTwoColours, .gap = 13, .pixels = {1, 0, 0, 0}},
                  {kColour1, kColour0}},
        // An OS/2 1.x palette has 3-byte entries and ends where the pixels begin.
        PixelCase{"Os2CoreThreeBytePalette",
                  {.headerSize = kCoreHeader, .width = 2, .bitsPerPixel = 8, .palette = kTwoColours,
                   .pixels = {1, 0, 0, 0}},
                  {kColour1, kColour0}},
        PixelCase{"Os2SixteenByteHeader",
                  {.headerSize = 16, .width = 2, .bitsPerPixel = 1, .palette = kTwoColours,
                   .pixels = {0b01000000, 0, 0, 0}},
                  {kColour0, kColour1}},
        PixelCase{"Os2FullHeader",
                  {.headerSize = kOs2Header, .width = 2, .bitsPerPixel = 8, .colorsUsed = 2, .palette = kTwoColours,
                   .pixels = {1, 0, 0, 0}},
                  {kColour1, kColour0}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Direct, BmpPixels,
    ::testing::Values(
        // 5-5-5 without masks; a channel of n bits scales as round(v × 255 / (2^n − 1)).
        PixelCase{"Rgb16Default",
                  {.width = 4, .bitsPerPixel = 16, .pixels = Words16({0x7FFF, 0x0001, 0x8000, 0x4210})},
                  {kWhite, 0xFF000008, kBlack, 0xFF848484}},
        PixelCase{"Rgb16Masks565",
                  {.width = 3, .bitsPerPixel = 16, .compression = kBitFields, .masks = {0xF800, 0x07E0, 0x001F},
                   .pixels = Words16({0xF800, 0x07E0, 0x0020, 0})},
                  {0xFFFF0000, 0xFF00FF00, 0xFF000400}},
        PixelCase{"Rgb16Masks231",
                  {.width = 3, .bitsPerPixel = 16, .compression = kBitFields, .masks = {0x30, 0x0E, 0x01},
                   .pixels = Words16({0x3F, 0x10, 0x04, 0})},
                  {kWhite, 0xFF550000, 0xFF004900}},
        // A mask of 0 gives its channel no bits at all.
        PixelCase{"Rgb16NoBlueMask",
                  {.width = 1, .bitsPerPixel = 16, .compression = kBitFields, .masks = {0xFF00, 0x00FF, 0},
                   .pixels = Words16({0xABCD, 0})},
                  {0xFFABCD00}},
        // The fourth byte is not alpha: pixels are opaque as stored.
        PixelCase{"Rgb32Default", {.width = 2, .bitsPerPixel = 32, .pixels = Words32({0x80123456, 0x00ABCDEF})},
                  {0xFF123456, 0xFFABCDEF}},
        PixelCase{"Rgb32MasksXbgr",
                  {.width = 1, .bitsPerPixel = 32, .compression = kBitFields, .masks = {0xFF000000, 0xFF0000, 0xFF00},
                   .pixels = Words32({0x123456FF})},
                  {0xFF123456}},
        PixelCase{"Rgb32Masks101010InV5Header",
                  {.headerSize = kV5Header, .width = 1, .bitsPerPixel = 32, .compression = kBitFields,
                   .masks = {0x3FF00000, 0xFFC00, 0x3FF, 0}, .pixels = Words32({0x3FF00000 | 0x200 << 10 | 1})},
                  {0xFFFF8000}},
        // 7-18-7: the 18-bit channel is too wide for a table and divides.
        PixelCase{"Rgb32Masks7187",
                  {.width = 2, .bitsPerPixel = 32, .compression = kBitFields, .masks = {0xFE000000, 0x01FFFF80, 0x7F},
                   .pixels = Words32({0xFE000000 | 0x20000 << 7 | 0x40, 0x01FFFF80})},
                  {0xFFFF8081, 0xFF00FF00}},
        PixelCase{"Rgb32AlphaMasksAfterHeader",
                  {.width = 1, .bitsPerPixel = 32, .compression = kAlphaBitFields,
                   .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .pixels = Words32({0x00123456})},
                  {0xFF123456}},
        PixelCase{"Rgb32MasksIn52ByteHeader",
                  {.headerSize = 52, .width = 1, .bitsPerPixel = 32, .compression = kBitFields,
                   .masks = {0xFF, 0xFF00, 0xFF0000}, .pixels = Words32({0x00123456})},
                  {0xFF563412}},
        // Masks in a header are read only with the bit-fields compression.
        PixelCase{"MasksIgnoredWithoutBitFields",
                  {.headerSize = kV5Header, .width = 1, .bitsPerPixel = 32, .masks = {0xFF, 0xFF00, 0xFF0000},
                   .pixels = Words32({0x123456})},
                  {0xFF123456}}),
    [](const auto& info) { return info.param.name; });

// The vector paths. Each is checked at every level this processor runs (the portable path
// included), on rows of every width around their blocks of 4, 8, 16 and 64 pixels, and in pictures
// large enough to go out with streaming stores, whose rows of an odd width start at every
// alignment. The stored bytes are random; what they must become is worked out here pixel by pixel.

const std::vector<std::int32_t> kRowWidths = [] {
  std::vector<std::int32_t> widths;
  for (std::int32_t width = 1; width <= 20; ++width) widths.push_back(width);
  widths.insert(widths.end(), {31, 33, 47, 63, 64, 65, 67, 79, 127, 128, 129, 131, 333});
  return widths;
}();

// An odd width, so that successive rows start at every alignment, and enough rows to stream.
constexpr std::int32_t kStreamedWidth = 1021;
constexpr std::int32_t kStreamedHeight = std::int32_t(kStreamingBytes / (kStreamedWidth * sizeof(TPixel)) + 1);
static_assert(std::uint64_t{kStreamedWidth} * kStreamedHeight * sizeof(TPixel) >= kStreamingBytes);

struct RandomPicture {
  std::vector<std::uint8_t> file;
  std::vector<TPixel> expected;  // top-down
};

// parts with random stored rows (bottom-up, the last one without its padding), and what pixelOf
// (stored row, x) says each pixel is. The file's copy is exactly as long as it, so that
// AddressSanitizer sees any read past the last row.
template <typename PixelOf>
RandomPicture MakeRandomPicture(BmpParts parts, std::uint32_t seed, PixelOf pixelOf) {
  const auto width = std::size_t(parts.width), height = std::size_t(parts.height);
  const std::size_t rowBytes = (width * parts.bitsPerPixel + 7) / 8, stride = (rowBytes + 3) / 4 * 4;
  std::mt19937 random(seed);
  parts.pixels.resize(stride * (height - 1) + rowBytes);
  std::generate(parts.pixels.begin(), parts.pixels.end(), [&] { return std::uint8_t(random()); });
  RandomPicture picture;
  picture.expected.resize(width * height);
  for (std::size_t stored = 0; stored < height; ++stored)
    for (std::size_t x = 0; x < width; ++x)
      picture.expected[(height - 1 - stored) * width + x] = pixelOf(parts.pixels.data() + stored * stride, x);
  const std::vector<std::uint8_t> built = BuildBmp(parts);
  picture.file = std::vector<std::uint8_t>(built.begin(), built.end());
  return picture;
}

// Decodes parts' random pictures at every vector level: rows of every width of kRowWidths, and
// the streamed picture unless told not to.
template <typename PixelOf>
void ExpectEveryWidthAtEveryLevel(const BmpParts& parts, PixelOf pixelOf, bool streamed = true) {
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes;
  for (const std::int32_t width : kRowWidths) sizes.emplace_back(width, 3);
  if (streamed) sizes.emplace_back(kStreamedWidth, kStreamedHeight);
  for (const auto& size : sizes) {
    const std::int32_t width = size.first, height = size.second;  // clang 14 captures no bindings
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    BmpParts sized = parts;
    sized.width = width;
    sized.height = height;
    const RandomPicture picture = MakeRandomPicture(sized, std::uint32_t(width * 31 + height), pixelOf);
    AtEveryVectorLevel([&] { EXPECT_TRUE(DecodesTo(picture.file, width, height, picture.expected)); });
  }
}

// round(value × 255 / max) for the channel a gapless mask cuts out of a stored pixel.
std::uint32_t LevelOf(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const double max = double((std::uint64_t{1} << std::popcount(mask)) - 1);
  return std::uint32_t(std::lround(double((pixel & mask) >> shift) * 255 / max));
}

TPixel PixelOfMasks(std::uint32_t pixel, const std::vector<std::uint32_t>& masks) {
  return 0xFF000000u | LevelOf(pixel, masks[0]) << 16 | LevelOf(pixel, masks[1]) << 8 | LevelOf(pixel, masks[2]);
}

std::uint32_t Stored16(const std::uint8_t* row, std::size_t x) {
  return row[2 * x] | std::uint32_t(row[2 * x + 1]) << 8;
}

std::uint32_t Stored32(const std::uint8_t* row, std::size_t x) {
  return Stored16(row, 2 * x) | Stored16(row, 2 * x + 1) << 16;
}

// Pixel x's palette index in a row of bits-bit indices, packed from each byte's high bits down.
unsigned IndexAt(const std::uint8_t* row, std::size_t x, int bits) {
  const std::size_t bit = x * std::size_t(bits);
  return row[bit / 8] >> (8 - bit % 8 - std::size_t(bits)) & ((1u << bits) - 1);
}

std::string HexMasks(const std::vector<std::uint32_t>& masks) {
  std::string text;
  for (const std::uint32_t mask : masks) text += HexPixel(mask) + " ";
  return text;
}

TEST(BmpVectorPaths, Bgr24) {
  ExpectEveryWidthAtEveryLevel({.bitsPerPixel = 24}, [](const std::uint8_t* row, std::size_t x) {
    return 0xFF000000u | std::uint32_t(row[3 * x + 2]) << 16 | std::uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
  });
}

// Channels of whole bytes in each of the 24 orders of three of the four bytes; streamed in the
// usual order and one other, as the streaming stores do not depend on it.
TEST(BmpVectorPaths, ByteChannelsOfThirtyTwoBitsInEveryOrder) {
  for (int red = 0; red < 4; ++red)
    for (int green = 0; green < 4; ++green)
      for (int blue = 0; blue < 4; ++blue) {
        if (red == green || red == blue || green == blue) continue;
        const std::vector<std::uint32_t> masks = {0xFFu << 8 * red, 0xFFu << 8 * green, 0xFFu << 8 * blue};
        SCOPED_TRACE("masks " + HexMasks(masks));
        ExpectEveryWidthAtEveryLevel(
            {.bitsPerPixel = 32, .compression = kBitFields, .masks = masks},
            [&](const std::uint8_t* row, std::size_t x) { return PixelOfMasks(Stored32(row, x), masks); },
            (red == 2 && green == 1 && blue == 0) || (red == 0 && green == 3 && blue == 1));
      }
}

// Scaled channels of up to 16 bits go through 32-bit lanes; 8-bit ones off the byte boundaries too,
// as the byte paths must leave them alone; an 18-bit one must not.
TEST(BmpVectorPaths, OtherChannelsOfThirtyTwoBits) {
  for (const std::vector<std::uint32_t>& masks : std::vector<std::vector<std::uint32_t>>{
           {0x3FF00000, 0x000FFC00, 0x000003FF},  // 10-10-10
           {0xFFE00000, 0x001FFC00, 0x000003FF},  // 11-11-10
           {0x1FE00000, 0x001FE000, 0x00001FE0},  // 8-8-8, each a bit off
           {0x0000F800, 0x000007E0, 0x0000001F},  // 5-6-5
           {0xFFFF0000, 0x0000FF00, 0x00000001},  // 16-8-1
           {0xFE000000, 0x01FFFF80, 0x0000007F},  // 7-18-7
       }) {
    SCOPED_TRACE("masks " + HexMasks(masks));
    ExpectEveryWidthAtEveryLevel(
        {.bitsPerPixel = 32, .compression = kBitFields, .masks = masks},
        [&](const std::uint8_t* row, std::size_t x) { return PixelOfMasks(Stored32(row, x), masks); });
  }
}

// Channels of 1 to 9 bits go through the 16-bit lanes; a wider one must not.
TEST(BmpVectorPaths, SixteenBitChannels) {
  for (const std::vector<std::uint32_t>& masks : std::vector<std::vector<std::uint32_t>>{
           {0xF800, 0x07E0, 0x001F},  // 5-6-5
           {0x7C00, 0x03E0, 0x001F},  // 5-5-5
           {0x0F00, 0x00F0, 0x000F},  // 4-4-4
           {0x00E0, 0x001C, 0x0003},  // 3-3-2
           {0x0001, 0xFF00, 0x00FE},  // 1-8-7
           {0xFF80, 0x0070, 0x000F},  // 9-3-4
           {0x0000, 0x07E0, 0x001F},  // no red
           {0xFFC0, 0x0038, 0x0007},  // 10-3-3
       }) {
    SCOPED_TRACE("masks " + HexMasks(masks));
    ExpectEveryWidthAtEveryLevel(
        {.bitsPerPixel = 16, .compression = kBitFields, .masks = masks},
        [&](const std::uint8_t* row, std::size_t x) { return PixelOfMasks(Stored16(row, x), masks); });
  }
}

// Every depth with a full palette, and 8 bits with a short one, whose missing entries are black.
TEST(BmpVectorPaths, Indexed) {
  for (const auto& depth : std::vector<std::pair<int, std::size_t>>{{1, 2}, {2, 4}, {4, 16}, {8, 256}, {8, 200}}) {
    const int bits = depth.first;
    const std::size_t colours = depth.second;
    SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(colours) + " colours");
    std::mt19937 random(std::uint32_t(bits * 1000 + int(colours)));
    std::vector<std::uint32_t> palette(colours);
    std::generate(palette.begin(), palette.end(), [&] { return std::uint32_t(random()) & 0xFFFFFF; });
    ExpectEveryWidthAtEveryLevel({.bitsPerPixel = std::uint16_t(bits), .palette = palette},
                                 [&](const std::uint8_t* row, std::size_t x) {
                                   const unsigned index = IndexAt(row, x, bits);
                                   return index < palette.size() ? 0xFF000000u | palette[index] : 0xFF000000u;
                                 });
  }
}

// A row longer than the reader's buffer comes in pieces, each decoded like a row of its own.
TEST(BmpVectorPaths, RowsInPieces) {
  const std::vector<std::uint32_t> bytes = {0xFF0000, 0xFF00, 0xFF}, masks565 = {0xF800, 0x07E0, 0x001F};
  std::vector<std::uint32_t> palette(256);
  std::iota(palette.begin(), palette.end(), 0x123456u);
  const auto indexed = [&palette](int bits) {
    return [&palette, bits](const std::uint8_t* row, std::size_t x) {
      return 0xFF000000u | palette[IndexAt(row, x, bits)];
    };
  };
  // Each just over one buffer of pixels: a piece of a multiple of 8 pixels, then the few left.
  const auto widthOver = [](int bits) {
    return std::int32_t(bmp::StoredRows::kBufferBytes * 8 / std::size_t(bits) + 3);
  };
  const auto check = [](const BmpParts& parts, auto pixelOf) {
    SCOPED_TRACE(std::to_string(parts.bitsPerPixel) + " bits, " + std::to_string(parts.width) + " wide");
    const RandomPicture picture = MakeRandomPicture(parts, std::uint32_t(parts.width), pixelOf);
    AtEveryVectorLevel([&] { EXPECT_TRUE(DecodesTo(picture.file, parts.width, parts.height, picture.expected)); });
  };
  check({.width = widthOver(32), .bitsPerPixel = 32, .compression = kBitFields, .masks = bytes},
        [&](const std::uint8_t* row, std::size_t x) { return PixelOfMasks(Stored32(row, x), bytes); });
  check({.width = widthOver(16), .bitsPerPixel = 16, .compression = kBitFields, .masks = masks565},
        [&](const std::uint8_t* row, std::size_t x) { return PixelOfMasks(Stored16(row, x), masks565); });
  check({.width = widthOver(8), .bitsPerPixel = 8, .palette = palette}, indexed(8));
  check({.width = widthOver(4), .bitsPerPixel = 4, .palette = std::vector(palette.begin(), palette.begin() + 16)},
        indexed(4));
}

}  // namespace
}  // namespace flipstrip::testing
