// The header rules: which files are refused, with which message, before anything is allocated.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "platform/bmp/bmp_reader.h"
#include "platform/messages.h"

namespace flipstrip::testing {
namespace {

using messages::kInvalidBitmap;
using messages::kOutOfResources;
using messages::kStreamRead;

// One 24-bit pixel as stored, padded to 4 bytes: with the default parts, the smallest whole file.
const std::vector<std::uint8_t> kOnePixel = {0x11, 0x22, 0x33, 0x00};

constexpr std::size_t kHeaderSizeField = 14;

std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> file, std::size_t at, std::uint8_t value) {
  file.at(at) = value;
  return file;
}

std::vector<std::uint8_t> WithWord(std::vector<std::uint8_t> file, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) file.at(at + i) = std::uint8_t(value >> (8 * i));
  return file;
}

// A run-length file whose stream is only its end-of-bitmap code: any size costs two bytes.
std::vector<std::uint8_t> EmptyRle8(std::int32_t width, std::int32_t height) {
  return BuildBmp({.width = width, .height = height, .bitsPerPixel = 8, .compression = kRle8, .pixels = {0, 1}});
}

TEST(BmpHeader, SmallestFileIsFiftyEightBytesAndDecodes) {
  const std::vector<std::uint8_t> file = BuildBmp({.pixels = kOnePixel});
  ASSERT_EQ(file.size(), 58u);
  EXPECT_TRUE(DecodesTo(file, 1, 1, {0xFF332211}));
}

struct RefusalCase {
  std::string name;
  std::vector<std::uint8_t> file;
  const char* message;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

std::vector<RefusalCase> RefusalCases() {
  const std::vector<std::uint8_t> onePixel = BuildBmp({.pixels = kOnePixel});
  std::vector<RefusalCase> cases = {
      {"EmptyFile", {}, kInvalidBitmap},
      {"OnlyTheB", {'B'}, kInvalidBitmap},
      {"SignatureBA", WithByte(onePixel, 1, 'A'), kInvalidBitmap},
      {"SignatureLowerCase", WithByte(WithByte(onePixel, 0, 'b'), 1, 'm'), kInvalidBitmap},
      {"PlanesZero", BuildBmp({.planes = 0, .pixels = kOnePixel}), kInvalidBitmap},
      {"PlanesTwo", BuildBmp({.planes = 2, .pixels = kOnePixel}), kInvalidBitmap},
      {"WidthZero", BuildBmp({.width = 0, .pixels = kOnePixel}), kInvalidBitmap},
      {"WidthNegative", BuildBmp({.width = -1, .pixels = kOnePixel}), kInvalidBitmap},
      {"HeightZero", BuildBmp({.height = 0, .pixels = kOnePixel}), kInvalidBitmap},
      {"HeightIntMin", BuildBmp({.height = INT_MIN, .pixels = kOnePixel}), kInvalidBitmap},
      {"CoreWidthZero", BuildBmp({.headerSize = kCoreHeader, .width = 0, .pixels = kOnePixel}), kInvalidBitmap},
      {"PngInside", BuildBmp({.compression = 5, .pixels = kOnePixel}), kInvalidBitmap},
      {"CompressionUnknown", BuildBmp({.compression = 7, .pixels = kOnePixel}), kInvalidBitmap},
      {"CompressionHuge", BuildBmp({.compression = 0xFFFFFFFF, .pixels = kOnePixel}), kInvalidBitmap},
      // In a Windows-only header 4 is JPEG, never RLE24.
      {"Rle24InV5Header", BuildBmp({.headerSize = kV5Header, .compression = kRle24, .pixels = {0, 1}}), kInvalidBitmap},
      {"Rle24At8Bits", BuildBmp({.headerSize = kOs2Header, .bitsPerPixel = 8, .compression = kRle24, .pixels = {0, 1}}),
       kInvalidBitmap},
      {"Rle8At4Bits", BuildBmp({.bitsPerPixel = 4, .compression = kRle8, .pixels = {0, 1}}), kInvalidBitmap},
      {"Rle4At8Bits", BuildBmp({.bitsPerPixel = 8, .compression = kRle4, .pixels = {0, 1}}), kInvalidBitmap},
      {"BitFieldsAt24Bits",
       BuildBmp({.compression = kBitFields, .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = kOnePixel}), kInvalidBitmap},
      // In an OS/2 2.x header 3 is Huffman 1D, which we do not read.
      {"HuffmanInOs2Header",
       BuildBmp({.headerSize = kOs2Header,
                 .bitsPerPixel = 1,
                 .compression = 3,
                 .palette = {0, 0xFFFFFF},
                 .pixels = kOnePixel}),
       kInvalidBitmap},
      {"TopDownRle", BuildBmp({.height = -1, .bitsPerPixel = 8, .compression = kRle8, .pixels = {0, 1}}),
       kInvalidBitmap},
      {"PixelOffsetZero", BuildBmp({.pixels = kOnePixel, .pixelOffset = 0}), kInvalidBitmap},
      {"PixelOffsetInsideHeader", BuildBmp({.pixels = kOnePixel, .pixelOffset = 53}), kInvalidBitmap},
      {"PixelOffsetInsideMasks",
       BuildBmp({.bitsPerPixel = 32,
                 .compression = kBitFields,
                 .masks = {0xFF0000, 0xFF00, 0xFF},
                 .pixels = kOnePixel,
                 .pixelOffset = 62}),
       kInvalidBitmap},
      {"PixelOffsetPastTheEnd", BuildBmp({.pixels = kOnePixel, .pixelOffset = 59}), kStreamRead},
      {"PixelOffsetHuge", BuildBmp({.pixels = kOnePixel, .pixelOffset = 0xFFFFFFFF}), kStreamRead},
      // 0x7FFFFFFF pixels of 32 bits make a row of 8 GiB: too long for the file, and for 32 bits.
      {"RowSizeOverflows", BuildBmp({.width = INT_MAX, .bitsPerPixel = 32, .pixels = kOnePixel}), kStreamRead},
      {"HeightHuge", BuildBmp({.height = INT_MAX, .pixels = kOnePixel}), kStreamRead},
      {"TopDownHeightHuge", BuildBmp({.height = -INT_MAX, .pixels = kOnePixel}), kStreamRead},
      {"ThreeMillionByTwoMillion", BuildBmp({.width = 3'000'000, .height = 2'000'000, .pixels = kOnePixel}),
       kStreamRead},
      {"LastRowShortByOneByte", BuildBmp({.width = 2, .pixels = {1, 2, 3, 4, 5}}), kStreamRead},
      {"RleLargerThanAnyStrip", EmptyRle8(65536, 65536), kOutOfResources},
      {"RleOneRowMoreThanTheLargestStrip", EmptyRle8(32768, 2049), kOutOfResources},
  };
  // The size word is written over a good header, so that even sizes below 16 reach the reader.
  for (const std::uint32_t size : {0u, 11u, 13u, 15u, 65u, 107u, 109u, 123u, 125u, 0xFFFFFFFFu})
    cases.push_back({"HeaderSize" + std::to_string(size), WithWord(onePixel, kHeaderSizeField, size), kInvalidBitmap});
  for (const std::uint16_t bits : {0, 3, 5, 12, 64, 0xFFFF})
    cases.push_back(
        {"BitCount" + std::to_string(bits), BuildBmp({.bitsPerPixel = bits, .pixels = kOnePixel}), kInvalidBitmap});
  return cases;
}

class BmpRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BmpRefusal, IsRefusedWithItsMessage) { EXPECT_TRUE(IsRefusedWith(GetParam().file, GetParam().message)); }

INSTANTIATE_TEST_SUITE_P(Headers, BmpRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.name; });

// Cutting a good file anywhere, in its headers, masks, palette or pixels, is a read error; only a
// file too short to hold "BM" is no bitmap at all.
struct TruncationCase {
  std::string name;
  BmpParts parts;
  std::size_t length;  // of the whole file, asserted so the case shows its regions
};

void PrintTo(const TruncationCase& truncation, std::ostream* out) { *out << truncation.name; }

class BmpTruncation : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(BmpTruncation, EveryCutIsAReadError) {
  const std::vector<std::uint8_t> file = BuildBmp(GetParam().parts);
  ASSERT_EQ(file.size(), GetParam().length);
  TBitmap whole;
  ASSERT_NO_THROW(DecodeBmp(file, whole));
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    EXPECT_TRUE(IsRefusedWith(std::span(file).first(length), length < 2 ? kInvalidBitmap : kStreamRead));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Regions, BmpTruncation,
    ::testing::Values(
        // 14 + 40 + 2 × 4 palette + 2 rows of 4 bytes. No case pads its last row, which may
        // go without padding.
        TruncationCase{"Paletted",
                       {.width = 4,
                        .height = 2,
                        .bitsPerPixel = 8,
                        .palette = {0xFF0000, 0x00FF00},
                        .pixels = {0, 1, 0, 0, 1, 0, 1, 0}},
                       70},
        // 14 + 12 + 2 × 3 palette + 1 row of 4 bytes.
        TruncationCase{"Os2Core",
                       {.headerSize = kCoreHeader,
                        .width = 32,
                        .bitsPerPixel = 1,
                        .palette = {0x000000, 0xFFFFFF},
                        .pixels = {0x80, 0, 0, 1}},
                       36},
        // 14 + 40 + 3 masks after the header + 2 pixels of 4 bytes.
        TruncationCase{"BitFields",
                       {.width = 2,
                        .bitsPerPixel = 32,
                        .compression = kBitFields,
                        .masks = {0xFF0000, 0xFF00, 0xFF},
                        .pixels = {1, 2, 3, 4, 5, 6, 7, 8}},
                       74},
        // 14 + 124 + 1 pixel.
        TruncationCase{"V5Header", {.headerSize = kV5Header, .bitsPerPixel = 32, .pixels = {1, 2, 3, 0}}, 142},
        // 14 + 40 + 2 × 4 palette + a stream that completes only with its final code.
        TruncationCase{"Rle8",
                       {.width = 2,
                        .height = 2,
                        .bitsPerPixel = 8,
                        .compression = kRle8,
                        .palette = {0, 0xFFFFFF},
                        .pixels = {2, 1, 0, 0, 1, 0, 0, 1}},
                       70}),
    [](const auto& info) { return info.param.name; });

TEST(BmpHeader, NegativeHeightMeansTopDownRows) {
  // Two rows of one 24-bit pixel each, stored red first, then blue.
  const std::vector<std::uint8_t> rows = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};
  EXPECT_TRUE(DecodesTo(BuildBmp({.height = 2, .pixels = rows}), 1, 2, {0xFF0000FF, 0xFFFF0000}));
  EXPECT_TRUE(DecodesTo(BuildBmp({.height = -2, .pixels = rows}), 1, 2, {0xFFFF0000, 0xFF0000FF}));
}

TEST(BmpHeader, LastRowMayLackItsPadding) {
  EXPECT_TRUE(
      DecodesTo(BuildBmp({.width = 1, .height = 2, .pixels = {1, 2, 3, 0, 4, 5, 6}}), 1, 2, {0xFF060504, 0xFF030201}));
}

TEST(BmpHeader, LargestStripOpens) {
  // 32,768 × 2,048 one-bit pixels: 4 KiB a row, and exactly TBitmap::kMaxBytes decoded.
  constexpr std::int32_t kWidth = 32768;
  constexpr std::int32_t kHeight = 2048;
  const std::vector<std::uint8_t> rows(std::size_t{kWidth / 8} * kHeight, 0x80);
  const std::vector<std::uint8_t> file = BuildBmp(
      {.width = kWidth, .height = kHeight, .bitsPerPixel = 1, .palette = {0x000000, 0xFFFFFF}, .pixels = rows});
  TBitmap out;
  ASSERT_NO_THROW(DecodeBmp(file, out));
  ASSERT_EQ(out.Width(), kWidth);
  ASSERT_EQ(out.Height(), kHeight);
  EXPECT_EQ(out.PixelAt(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(out.PixelAt(1, 0), 0xFF000000u);
  EXPECT_EQ(out.PixelAt(kWidth - 8, kHeight - 1), 0xFFFFFFFFu);
  EXPECT_EQ(out.PixelAt(kWidth - 1, kHeight - 1), 0xFF000000u);
}

}  // namespace
}  // namespace flipstrip::testing
