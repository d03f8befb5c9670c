// What each stored-row format decodes to: palettes, bit depths, masks and their scaling, row order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_builder.h"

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

}  // namespace
}  // namespace flipstrip::testing
