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
  Refusal reason;
  const char* message;  // as the user is shown it
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

std::vector<RefusalCase> RefusalCases() {
  const std::vector<std::uint8_t> onePixel = BuildBmp({.pixels = kOnePixel});
  std::vector<RefusalCase> cases = {
      {"EmptyFile", {}, Refusal::kNoSignature, "Bitmap image is not valid"},
      {"OnlyTheB", {'B'}, Refusal::kNoSignature, "Bitmap image is not valid"},
      {"SignatureBA", WithByte(onePixel, 1, 'A'), Refusal::kNoSignature, "Bitmap image is not valid"},
      {"SignatureLowerCase", WithByte(WithByte(onePixel, 0, 'b'), 1, 'm'), Refusal::kNoSignature,
       "Bitmap image is not valid"},
      {"PlanesZero", BuildBmp({.planes = 0, .pixels = kOnePixel}), Refusal::kBmpPlanesNotOne,
       "Bitmap image is not valid"},
      {"PlanesTwo", BuildBmp({.planes = 2, .pixels = kOnePixel}), Refusal::kBmpPlanesNotOne,
       "Bitmap image is not valid"},
      {"WidthZero", BuildBmp({.width = 0, .pixels = kOnePixel}), Refusal::kBmpWidthNotPositive,
       "Bitmap image is not valid"},
      {"WidthNegative", BuildBmp({.width = -1, .pixels = kOnePixel}), Refusal::kBmpWidthNotPositive,
       "Bitmap image is not valid"},
      {"HeightZero", BuildBmp({.height = 0, .pixels = kOnePixel}), Refusal::kBmpHeightInvalid,
       "Bitmap image is not valid"},
      {"HeightIntMin", BuildBmp({.height = INT_MIN, .pixels = kOnePixel}), Refusal::kBmpHeightInvalid,
       "Bitmap image is not valid"},
      {"CoreWidthZero", BuildBmp({.headerSize = kCoreHeader, .width = 0, .pixels = kOnePixel}),
       Refusal::kBmpWidthNotPositive, "Bitmap image is not valid"},
      {"PngInside", BuildBmp({.compression = 5, .pixels = kOnePixel}), Refusal::kBmpCompressionUnsupported,
       "Bitmap image is not valid"},
      {"CompressionUnknown", BuildBmp({.compression = 7, .pixels = kOnePixel}), Refusal::kBmpCompressionUnknown,
       "Bitmap image is not valid"},
      {"CompressionHuge", BuildBmp({.compression = 0xFFFFFFFF, .pixels = kOnePixel}), Refusal::kBmpCompressionUnknown,
       "Bitmap image is not valid"},
      // In a Windows-only header 4 is JPEG, never RLE24.
      {"Rle24InV5Header", BuildBmp({.headerSize = kV5Header, .compression = kRle24, .pixels = {0, 1}}),
       Refusal::kBmpCompressionUnsupported, "Bitmap image is not valid"},
      {"Rle24At8Bits", BuildBmp({.headerSize = kOs2Header, .bitsPerPixel = 8, .compression = kRle24, .pixels = {0, 1}}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      {"Rle8At4Bits", BuildBmp({.bitsPerPixel = 4, .compression = kRle8, .pixels = {0, 1}}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      {"Rle4At8Bits", BuildBmp({.bitsPerPixel = 8, .compression = kRle4, .pixels = {0, 1}}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      {"BitFieldsAt24Bits",
       BuildBmp({.compression = kBitFields, .masks = {0xFF0000, 0xFF00, 0xFF}, .pixels = kOnePixel}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      // In an OS/2 2.x header 3 is Huffman 1D, which we do not read.
      {"HuffmanInOs2Header",
       BuildBmp({.headerSize = kOs2Header,
                 .bitsPerPixel = 1,
                 .compression = 3,
                 .palette = {0, 0xFFFFFF},
                 .pixels = kOnePixel}),
       Refusal::kBmpCompressionUnsupported, "Bitmap image is not valid"},
      // Nor is it bit fields there: at 16 or 32 bits it is a compression that does not fit.
      {"HuffmanAt16BitsInOs2Header",
       BuildBmp({.headerSize = kOs2Header, .bitsPerPixel = 16, .compression = 3, .pixels = {1, 2, 0, 0}}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      {"HuffmanAt32BitsInOs2Header",
       BuildBmp({.headerSize = kOs2Header, .bitsPerPixel = 32, .compression = 3, .pixels = kOnePixel}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      {"AlphaBitFieldsInOs2Header",
       BuildBmp({.headerSize = kOs2Header, .bitsPerPixel = 32, .compression = kAlphaBitFields, .pixels = kOnePixel}),
       Refusal::kBmpCompressionUnknown, "Bitmap image is not valid"},
      {"AlphaBitFieldsAt8Bits", BuildBmp({.bitsPerPixel = 8, .compression = kAlphaBitFields, .pixels = kOnePixel}),
       Refusal::kBmpCompressionBitCount, "Bitmap image is not valid"},
      {"TopDownRle", BuildBmp({.height = -1, .bitsPerPixel = 8, .compression = kRle8, .pixels = {0, 1}}),
       Refusal::kBmpRleTopDown, "Bitmap image is not valid"},
      {"PixelOffsetZero", BuildBmp({.pixels = kOnePixel, .pixelOffset = 0}), Refusal::kBmpPixelsInsideHeaders,
       "Bitmap image is not valid"},
      {"PixelOffsetInsideHeader", BuildBmp({.pixels = kOnePixel, .pixelOffset = 53}), Refusal::kBmpPixelsInsideHeaders,
       "Bitmap image is not valid"},
      {"PixelOffsetInsideMasks",
       BuildBmp({.bitsPerPixel = 32,
                 .compression = kBitFields,
                 .masks = {0xFF0000, 0xFF00, 0xFF},
                 .pixels = kOnePixel,
                 .pixelOffset = 62}),
       Refusal::kBmpPixelsInsideHeaders, "Bitmap image is not valid"},
      {"PixelOffsetPastTheEnd", BuildBmp({.pixels = kOnePixel, .pixelOffset = 59}), Refusal::kBmpPixelsPastEnd,
       "Stream read error"},
      {"PixelOffsetHuge", BuildBmp({.pixels = kOnePixel, .pixelOffset = 0xFFFFFFFF}), Refusal::kBmpPixelsPastEnd,
       "Stream read error"},
      // 0x7FFFFFFF pixels of 32 bits make a row of 8 GiB: too long for the file, and for 32 bits.
      {"RowSizeOverflows", BuildBmp({.width = INT_MAX, .bitsPerPixel = 32, .pixels = kOnePixel}), Refusal::kBmpRowsCut,
       "Stream read error"},
      {"HeightHuge", BuildBmp({.height = INT_MAX, .pixels = kOnePixel}), Refusal::kBmpRowsCut, "Stream read error"},
      {"TopDownHeightHuge", BuildBmp({.height = -INT_MAX, .pixels = kOnePixel}), Refusal::kBmpRowsCut,
       "Stream read error"},
      {"ThreeMillionByTwoMillion", BuildBmp({.width = 3'000'000, .height = 2'000'000, .pixels = kOnePixel}),
       Refusal::kBmpRowsCut, "Stream read error"},
      {"LastRowShortByOneByte", BuildBmp({.width = 2, .pixels = {1, 2, 3, 4, 5}}), Refusal::kBmpRowsCut,
       "Stream read error"},
      {"RleLargerThanAnyStrip", EmptyRle8(65536, 65536), Refusal::kPictureTooLarge, "Out of system resources"},
      {"RleOneRowMoreThanTheLargestStrip", EmptyRle8(32768, 2049), Refusal::kPictureTooLarge,
       "Out of system resources"},
  };
  // The size word is written over a good header, so that even sizes below 16 reach the reader.
  for (const std::uint32_t size : {0u, 11u, 13u, 15u, 65u, 107u, 109u, 123u, 125u, 0xFFFFFFFFu})
    cases.push_back({"HeaderSize" + std::to_string(size), WithWord(onePixel, kHeaderSizeField, size),
                     Refusal::kBmpHeaderSizeUnknown, "Bitmap image is not valid"});
  for (const std::uint16_t bits : {0, 3, 5, 12, 64, 0xFFFF})
    cases.push_back({"BitCount" + std::to_string(bits), BuildBmp({.bitsPerPixel = bits, .pixels = kOnePixel}),
                     Refusal::kBmpBitCountUnknown, "Bitmap image is not valid"});
  return cases;
}

class BmpRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BmpRefusal, IsRefusedForItsReason) {
  EXPECT_TRUE(IsRefusedFor(GetParam().file, GetParam().reason, GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpRefusal, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return info.param.name; });

// A caller's budget narrows the bitmap's bound and never widens it.
TEST(BmpHeader, ABudgetAboveTheBitmapsBoundKeepsThatBound) {
  const std::vector<std::uint8_t> file = EmptyRle8(32768, 2049);
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodeBmp(file, out, {.maxPixels = UINT64_MAX}); },
                        Refusal::kPictureTooLarge, "Out of system resources"));
}

// Cutting a good file anywhere, in its headers, masks, palette or pixels, is a read error, for the
// reason of the region the cut falls in; only a file too short to hold "BM" is no bitmap at all.
struct CutRegion {
  std::size_t end;  // a file cut to fewer bytes than this, and not fewer than the last region's end
  Refusal reason;
  const char* message;
};

struct TruncationCase {
  std::string name;
  BmpParts parts;
  std::size_t length;  // of the whole file, asserted so the case shows its regions
  std::vector<CutRegion> regions;
};

void PrintTo(const TruncationCase& truncation, std::ostream* out) { *out << truncation.name; }

class BmpTruncation : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(BmpTruncation, EveryCutIsAReadErrorOfItsRegion) {
  const TruncationCase& c = GetParam();
  const std::vector<std::uint8_t> file = BuildBmp(c.parts);
  ASSERT_EQ(file.size(), c.length);
  ASSERT_EQ(c.regions.back().end, c.length);
  TBitmap whole;
  ASSERT_NO_THROW(DecodeBmp(file, whole));
  auto region = c.regions.begin();
  for (std::size_t length = 0; length < file.size(); ++length) {
    while (length >= region->end) ++region;
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    // A copy of exactly the bytes before the cut: nothing of the good file lies beyond it to be read
    // by a check that is missing.
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(length));
    EXPECT_TRUE(IsRefusedFor(cut, region->reason, region->message));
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
                       70,
                       {{2, Refusal::kNoSignature, "Bitmap image is not valid"},
                        {14, Refusal::kBmpFileHeaderCut, "Stream read error"},
                        {54, Refusal::kBmpInfoHeaderCut, "Stream read error"},
                        {62, Refusal::kBmpPixelsPastEnd, "Stream read error"},
                        {70, Refusal::kBmpRowsCut, "Stream read error"}}},
        // 14 + 12 + 2 × 3 palette + 1 row of 4 bytes.
        TruncationCase{"Os2Core",
                       {.headerSize = kCoreHeader,
                        .width = 32,
                        .bitsPerPixel = 1,
                        .palette = {0x000000, 0xFFFFFF},
                        .pixels = {0x80, 0, 0, 1}},
                       36,
                       {{2, Refusal::kNoSignature, "Bitmap image is not valid"},
                        {14, Refusal::kBmpFileHeaderCut, "Stream read error"},
                        {26, Refusal::kBmpInfoHeaderCut, "Stream read error"},
                        {32, Refusal::kBmpPixelsPastEnd, "Stream read error"},
                        {36, Refusal::kBmpRowsCut, "Stream read error"}}},
        // 14 + 40 + 3 masks after the header + 2 pixels of 4 bytes.
        TruncationCase{"BitFields",
                       {.width = 2,
                        .bitsPerPixel = 32,
                        .compression = kBitFields,
                        .masks = {0xFF0000, 0xFF00, 0xFF},
                        .pixels = {1, 2, 3, 4, 5, 6, 7, 8}},
                       74,
                       {{2, Refusal::kNoSignature, "Bitmap image is not valid"},
                        {14, Refusal::kBmpFileHeaderCut, "Stream read error"},
                        {54, Refusal::kBmpInfoHeaderCut, "Stream read error"},
                        {66, Refusal::kBmpMasksCut, "Stream read error"},
                        {74, Refusal::kBmpRowsCut, "Stream read error"}}},
        // 14 + 124 + 1 pixel.
        TruncationCase{"V5Header",
                       {.headerSize = kV5Header, .bitsPerPixel = 32, .pixels = {1, 2, 3, 0}},
                       142,
                       {{2, Refusal::kNoSignature, "Bitmap image is not valid"},
                        {14, Refusal::kBmpFileHeaderCut, "Stream read error"},
                        {138, Refusal::kBmpInfoHeaderCut, "Stream read error"},
                        {142, Refusal::kBmpRowsCut, "Stream read error"}}},
        // 14 + 40 + 2 × 4 palette + a stream that completes only with its final code, its size
        // declared in the header.
        TruncationCase{"Rle8",
                       {.width = 2,
                        .height = 2,
                        .bitsPerPixel = 8,
                        .compression = kRle8,
                        .palette = {0, 0xFFFFFF},
                        .pixels = {2, 1, 0, 0, 1, 0, 0, 1}},
                       70,
                       {{2, Refusal::kNoSignature, "Bitmap image is not valid"},
                        {14, Refusal::kBmpFileHeaderCut, "Stream read error"},
                        {54, Refusal::kBmpInfoHeaderCut, "Stream read error"},
                        {62, Refusal::kBmpPixelsPastEnd, "Stream read error"},
                        {70, Refusal::kBmpRleDataCut, "Stream read error"}}},
        // The same stream with no size declared: the stream itself runs out.
        TruncationCase{"Rle8WithoutDataSize",
                       {.width = 2,
                        .height = 2,
                        .bitsPerPixel = 8,
                        .compression = kRle8,
                        .palette = {0, 0xFFFFFF},
                        .pixels = {2, 1, 0, 0, 1, 0, 0, 1},
                        .imageSize = 0},
                       70,
                       {{2, Refusal::kNoSignature, "Bitmap image is not valid"},
                        {14, Refusal::kBmpFileHeaderCut, "Stream read error"},
                        {54, Refusal::kBmpInfoHeaderCut, "Stream read error"},
                        {62, Refusal::kBmpPixelsPastEnd, "Stream read error"},
                        {70, Refusal::kBmpRleStreamCut, "Stream read error"}}}),
    [](const auto& info) { return info.param.name; });

// A declared data size makes a stream cut inside its last codes a cut file, though every pixel was
// already written; without one, such a stream decodes, as it always did.
TEST(BmpHeader, RleCutInItsLastCodesIsCutOnlyWhenItsSizeIsDeclared) {
  // 2 × 1: a run of two, an end of line, the end of the bitmap.
  const BmpParts parts{.width = 2,
                       .bitsPerPixel = 8,
                       .compression = kRle8,
                       .palette = {0, 0xFFFFFF},
                       .pixels = {2, 1, 0, 0, 0, 1}};
  BmpParts undeclared = parts;
  undeclared.imageSize = 0;
  const std::vector<std::uint8_t> declaredFile = BuildBmp(parts);
  const std::vector<std::uint8_t> undeclaredFile = BuildBmp(undeclared);
  for (std::size_t cut = 1; cut <= 4; ++cut) {
    SCOPED_TRACE("last " + std::to_string(cut) + " bytes cut");
    EXPECT_TRUE(IsRefusedFor(std::span(declaredFile).first(declaredFile.size() - cut), Refusal::kBmpRleDataCut,
                             "Stream read error"));
    EXPECT_TRUE(DecodesTo(std::span(undeclaredFile).first(undeclaredFile.size() - cut), 2, 1,
                          {0xFFFFFFFF, 0xFFFFFFFF}));
  }
}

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
