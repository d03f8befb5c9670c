// The run-length streams: runs, absolute runs, the escape codes, and the streams that are refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bmp_builder.h"
#include "platform/messages.h"

namespace flipstrip::testing {
namespace {

// Entry i is grey level i × 0x10, so an expected pixel shows its index.
std::vector<std::uint32_t> GreyPalette() {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 16; ++i) palette.push_back(i * 0x101010);
  return palette;
}

constexpr TPixel Grey(std::uint32_t index) { return 0xFF000000 | index * 0x101010; }
constexpr TPixel kSkipped = 0xFF000000;

std::uint16_t BitsOf(std::uint32_t compression) {
  if (compression == kRle24) return 24;
  return compression == kRle4 ? 4 : 8;
}

BmpParts Rle(std::uint32_t compression, std::int32_t width, std::int32_t height, std::vector<std::uint8_t> stream) {
  const bool rle24 = compression == kRle24;
  return BmpParts{.headerSize = rle24 ? kOs2Header : kInfoHeader,
                  .width = width,
                  .height = height,
                  .bitsPerPixel = BitsOf(compression),
                  .compression = compression,
                  .palette = rle24 ? std::vector<std::uint32_t>{} : GreyPalette(),
                  .pixels = std::move(stream)};
}

struct RleCase {
  std::string name;
  BmpParts parts;
  std::vector<TPixel> expected;  // top-down
};

void PrintTo(const RleCase& rle, std::ostream* out) { *out << rle.name; }

class BmpRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRle, DecodesToItsPixels) {
  const RleCase& c = GetParam();
  EXPECT_TRUE(DecodesTo(BuildBmp(c.parts), c.parts.width, c.parts.height, c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BmpRle,
    ::testing::Values(
        // Bottom row: a run and an end of line; middle: an odd absolute run (padded), a run, an end
        // of line; top: a delta to the right, a run, the end of the bitmap.
        RleCase{"Rle8EveryCode",
                Rle(kRle8, 4, 3, {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 1, 4, 0, 0, 0, 2, 2, 0, 2, 5, 0, 1}),
                {kSkipped, kSkipped, Grey(5), Grey(5), Grey(2), Grey(3), Grey(1), Grey(4), Grey(1), Grey(1), Grey(1),
                 kSkipped}},
        // A delta up and right skips the rest of its row and the start of the next; the end of the
        // bitmap skips all the rest.
        RleCase{"Rle8DeltaAcrossRows",
                Rle(kRle8, 3, 3, {1, 1, 0, 2, 1, 1, 1, 2, 0, 1}),
                {kSkipped, kSkipped, kSkipped, kSkipped, kSkipped, Grey(2), Grey(1), kSkipped, kSkipped}},
        // A delta may land just past a row's last pixel, as an end of line would.
        RleCase{"Rle8DeltaToRowEnd",
                Rle(kRle8, 4, 2, {2, 1, 0, 2, 2, 0, 0, 0, 4, 2, 0, 1}),
                {Grey(2), Grey(2), Grey(2), Grey(2), Grey(1), Grey(1), kSkipped, kSkipped}},
        RleCase{"Rle8DeltaToRowEndOfTheNextRow",
                Rle(kRle8, 4, 2, {0, 2, 4, 1, 0, 1}),
                {kSkipped, kSkipped, kSkipped, kSkipped, kSkipped, kSkipped, kSkipped, kSkipped}},
        RleCase{"Rle8EndOfBitmapAtOnce", Rle(kRle8, 2, 2, {0, 1}), {kSkipped, kSkipped, kSkipped, kSkipped}},
        // A run alternates its two nibbles; an absolute run of five takes three bytes and a pad.
        RleCase{"Rle4RunAndAbsolute",
                Rle(kRle4, 8, 1, {3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}),
                {Grey(1), Grey(2), Grey(1), Grey(3), Grey(4), Grey(5), Grey(6), Grey(7)}},
        RleCase{"Rle4AbsoluteOfThreeNeedsNoPad",
                Rle(kRle4, 4, 1, {0, 3, 0x9A, 0xB0, 1, 0xC0, 0, 1}),
                {Grey(9), Grey(10), Grey(11), Grey(12)}},
        RleCase{"Rle24RunAndAbsolute",
                Rle(kRle24, 5, 1, {2, 0x11, 0x22, 0x33, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}),
                {0xFF332211, 0xFF332211, 0xFF030201, 0xFF060504, 0xFF090807}},
        // 40 bytes is also an OS/2 2.x header; at 24 bits compression 4 can only be RLE24.
        RleCase{"Rle24In40ByteHeader",
                [] {
                  BmpParts parts = Rle(kRle24, 1, 1, {1, 0x11, 0x22, 0x33, 0, 1});
                  parts.headerSize = kInfoHeader;
                  return parts;
                }(),
                {0xFF332211}},
        // A stream may stop once every pixel is written or skipped, with or without its end codes.
        RleCase{"EndsAfterLastEndOfLine", Rle(kRle8, 2, 1, {2, 1, 0, 0}), {Grey(1), Grey(1)}},
        RleCase{"EndsAfterLastPixel", Rle(kRle8, 2, 1, {2, 1}), {Grey(1), Grey(1)}},
        RleCase{"EndsWithAStrayByte", Rle(kRle8, 2, 1, {2, 1, 0, 0, 7}), {Grey(1), Grey(1)}},
        RleCase{"IgnoresWhatFollowsTheEnd", Rle(kRle8, 1, 1, {1, 3, 0, 1, 9, 9, 9}), {Grey(3)}}),
    [](const auto& info) { return info.param.name; });

struct BrokenStreamCase {
  std::string name;
  BmpParts parts;
  Refusal reason;
  const char* message;  // as the user is shown it
};

void PrintTo(const BrokenStreamCase& broken, std::ostream* out) { *out << broken.name; }

class BmpBrokenRle : public ::testing::TestWithParam<BrokenStreamCase> {};

TEST_P(BmpBrokenRle, IsRefusedForItsReason) {
  EXPECT_TRUE(IsRefusedFor(BuildBmp(GetParam().parts), GetParam().reason, GetParam().message));
}

// The image is 4 × 2 unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Codes, BmpBrokenRle,
    ::testing::Values(
        BrokenStreamCase{"RunPastRowEnd", Rle(kRle8, 4, 2, {5, 1, 0, 1}), Refusal::kBmpRleRunPastRow,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"RunAfterFullRow", Rle(kRle8, 4, 2, {4, 1, 1, 1, 0, 1}), Refusal::kBmpRleRunPastRow,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"AbsolutePastRowEnd", Rle(kRle8, 4, 2, {2, 1, 0, 3, 1, 2, 3, 0, 0, 1}),
                         Refusal::kBmpRleRunPastRow, "Bitmap image is not valid"},
        BrokenStreamCase{"DeltaPastRowEnd", Rle(kRle8, 4, 2, {0, 2, 5, 0, 0, 1}), Refusal::kBmpRleDeltaOutside,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"DeltaPastTopRow", Rle(kRle8, 4, 2, {0, 2, 0, 2, 0, 1}), Refusal::kBmpRleDeltaOutside,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"DeltaAfterLastRow", Rle(kRle8, 4, 2, {0, 0, 0, 0, 0, 2, 0, 0}), Refusal::kBmpRleDeltaOutside,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"EndOfLinePastLastRow", Rle(kRle8, 4, 2, {0, 0, 0, 0, 0, 0, 0, 1}),
                         Refusal::kBmpRleLinePastTop, "Bitmap image is not valid"},
        BrokenStreamCase{"PixelsAfterLastRow", Rle(kRle8, 4, 2, {0, 0, 0, 0, 1, 1}), Refusal::kBmpRleRunPastRow,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"Rle4RunPastRowEnd", Rle(kRle4, 4, 2, {5, 0x11, 0, 1}), Refusal::kBmpRleRunPastRow,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"Rle4AbsolutePastRowEnd", Rle(kRle4, 4, 2, {0, 5, 0x11, 0x11, 0x10, 0, 0, 1}),
                         Refusal::kBmpRleRunPastRow, "Bitmap image is not valid"},
        BrokenStreamCase{"Rle24RunPastRowEnd", Rle(kRle24, 4, 2, {5, 1, 2, 3, 0, 1}), Refusal::kBmpRleRunPastRow,
                         "Bitmap image is not valid"},
        BrokenStreamCase{"EndsMidImage", Rle(kRle8, 4, 2, {4, 1, 0, 0, 3, 1}), Refusal::kBmpRleStreamCut,
                         "Stream read error"},
        BrokenStreamCase{"EmptyStream", Rle(kRle8, 4, 2, {}), Refusal::kBmpRleStreamCut, "Stream read error"},
        BrokenStreamCase{"AbsoluteRunCut", Rle(kRle8, 4, 2, {0, 4, 1, 2}), Refusal::kBmpRleStreamCut,
                         "Stream read error"},
        BrokenStreamCase{"DeltaCut", Rle(kRle8, 4, 2, {0, 2, 1}), Refusal::kBmpRleStreamCut, "Stream read error"},
        BrokenStreamCase{"Rle24RunColourCut", Rle(kRle24, 4, 2, {2, 1, 2}), Refusal::kBmpRleStreamCut,
                         "Stream read error"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace flipstrip::testing
