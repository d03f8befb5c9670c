// Every file of the PNG suite against what expected.tsv says a reader must do with it; an exact
// file's picture drawn over black against its reference, and over white against its own samples.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "allocation_meter.h"
#include "platform/exceptions.h"
#include "platform/png/png_reader.h"
#include "png_builder.h"
#include "tests/support/fuzz_budget.h"

namespace flipstrip::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSuiteFolder = FLIPSTRIP_PNGSUITE_DIR;

// More than any buffer a picture of the suite's size needs, far less than a chunk length claims.
constexpr std::size_t kLargeAllocation = std::size_t{8} << 20;

// A row of expected.tsv: file, expect, ref, note.
struct SuiteRow {
  std::string file;  // empty: the table could not be read
  std::string expect;
  std::string ref;
  std::string note;
};

void PrintTo(const SuiteRow& row, std::ostream* out) { *out << (row.file.empty() ? "(no table)" : row.file); }

std::vector<SuiteRow> ReadSuiteRows() {
  std::vector<SuiteRow> rows;
  for (const auto& columns : ReadExpectedTable(kSuiteFolder, 4))
    rows.push_back({columns[0], columns[1], columns[2], columns[3]});
  return rows.empty() ? std::vector<SuiteRow>{SuiteRow{}} : rows;
}

// A binary PPM ("P6", 8-bit samples), the suite's form for its references.
struct Reference {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgb;
};

std::optional<Reference> ReadPpm(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  std::size_t at = 0;
  const auto token = [&]() -> std::string {
    while (at < bytes.size() && (std::isspace(bytes[at]) || bytes[at] == '#')) {
      if (bytes[at] == '#')
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      else
        ++at;
    }
    std::string text;
    while (at < bytes.size() && !std::isspace(bytes[at])) text += char(bytes[at++]);
    return text;
  };
  if (token() != "P6") return std::nullopt;
  Reference reference;
  reference.width = std::stoi(token());
  reference.height = std::stoi(token());
  if (token() != "255") return std::nullopt;
  ++at;  // the one whitespace byte before the samples
  const std::size_t size = std::size_t(reference.width) * std::size_t(reference.height) * 3;
  if (bytes.size() < at + size) return std::nullopt;
  reference.rgb.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
  return reference;
}

// Decodes twice into the same bitmap, the second time over pixels no reader writes: the
// same size reuses the buffer, so a pixel the reader leaves unwritten shows.
void DecodeOverUnwrittenPixels(const std::vector<std::uint8_t>& bytes, TBitmap& out) {
  testing::DecodeOverUnwrittenPixels(out, [&](TBitmap& into) { DecodePng(bytes, into); });
}

// The picture as drawn over a backdrop of one colour.
void DrawOver(const TBitmap& picture, TColor backdrop, TBitmap& drawn) {
  const TRect whole = Rect(0, 0, picture.Width(), picture.Height());
  drawn.SetSize(picture.Width(), picture.Height());
  drawn.Canvas().Brush.Color = backdrop;
  drawn.Canvas().FillRect(whole);
  drawn.Canvas().BlendRect(whole, picture.Canvas(), whole);
}

::testing::AssertionResult MatchesReference(const TBitmap& out, const fs::path& path) {
  const std::optional<Reference> reference = ReadPpm(path);
  if (!reference) return ::testing::AssertionFailure() << "cannot read the reference " << path;
  if (reference->width != out.Width() || reference->height != out.Height())
    return ::testing::AssertionFailure() << "size " << out.Width() << " x " << out.Height() << ", reference "
                                         << reference->width << " x " << reference->height;
  for (std::int32_t y = 0; y < out.Height(); ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x) {
      const std::uint8_t* rgb = &reference->rgb[(std::size_t(y) * std::size_t(out.Width()) + std::size_t(x)) * 3];
      const TPixel want = 0xFF000000u | TPixel(rgb[0]) << 16 | TPixel(rgb[1]) << 8 | rgb[2];
      if (out.PixelAt(x, y) != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << HexPixel(out.PixelAt(x, y))
                                             << ", the reference has " << HexPixel(want);
    }
  return ::testing::AssertionSuccess();
}

// A file's samples as libpng reads them with its own transforms, independent of our reader: every
// pixel as red, green, blue and alpha of one depth (8 or 16 bits; a palette's entries and the grey
// levels below 8 bits widened to 8, a tRNS key colour at alpha 0), and nothing else applied.
struct Samples {
  std::uint32_t width = 0, height = 0;
  int bitDepth = 8;
  std::vector<std::uint32_t> rgba;  // four a pixel
};

std::optional<Samples> ReadSamples(const std::vector<std::uint8_t>& bytes) {
  struct Input {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 8;
  } input{bytes};
  if (bytes.size() < input.at || png_sig_cmp(bytes.data(), 0, input.at) != 0) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> rows;
  std::vector<png_bytep> rowPointers;
  Samples samples;
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_read_fn(png, &input, [](png_structp p, png_bytep data, std::size_t length) {
    auto& in = *static_cast<Input*>(png_get_io_ptr(p));
    if (length > in.bytes.size() - in.at) png_error(p, "cut");
    std::copy_n(in.bytes.begin() + std::ptrdiff_t(in.at), length, data);
    in.at += length;
  });
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  samples.bitDepth = png_get_bit_depth(png, info) == 16 ? 16 : 8;
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, samples.bitDepth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  samples.width = png_get_image_width(png, info);
  samples.height = png_get_image_height(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  rows.resize(rowBytes * samples.height);
  for (std::uint32_t y = 0; y < samples.height; ++y) rowPointers.push_back(rows.data() + rowBytes * y);
  png_read_image(png, rowPointers.data());
  png_destroy_read_struct(&png, &info, nullptr);
  const std::size_t count = std::size_t(samples.width) * samples.height * 4;
  for (std::size_t i = 0; i < count; ++i)
    samples.rgba.push_back(samples.bitDepth == 16 ? std::uint32_t(rows[2 * i]) << 8 | rows[2 * i + 1] : rows[i]);
  return samples;
}

// Over white, by the single rounding rule: round(255·(c·a + maxc·(maxa − a)) / (maxc·maxa)). The
// divisor is odd, so there is no tie.
std::uint32_t OverWhite(std::uint64_t c, std::uint64_t a, std::uint64_t max) {
  const std::uint64_t numerator = 255 * (c * a + max * (max - a)), divisor = max * max;
  return std::uint32_t((2 * numerator + divisor) / (2 * divisor));
}

// The picture drawn over white against the rule worked out from the file's own samples: exactly for
// 8-bit samples; within 1 for 16-bit ones, whose alpha is rounded to 8 bits before it is drawn.
::testing::AssertionResult MatchesSamplesOverWhite(const TBitmap& drawn, const std::vector<std::uint8_t>& bytes) {
  const std::optional<Samples> samples = ReadSamples(bytes);
  if (!samples) return ::testing::AssertionFailure() << "libpng cannot read the file";
  if (samples->width != std::uint32_t(drawn.Width()) || samples->height != std::uint32_t(drawn.Height()))
    return ::testing::AssertionFailure() << "size " << drawn.Width() << " x " << drawn.Height() << ", libpng "
                                         << samples->width << " x " << samples->height;
  const std::uint64_t max = samples->bitDepth == 16 ? 0xFFFF : 0xFF;
  const std::uint32_t tolerance = samples->bitDepth == 16 ? 1 : 0;
  for (std::int32_t y = 0; y < drawn.Height(); ++y)
    for (std::int32_t x = 0; x < drawn.Width(); ++x) {
      const std::uint32_t* rgba = &samples->rgba[(std::size_t(y) * samples->width + std::size_t(x)) * 4];
      const TPixel got = drawn.PixelAt(x, y);
      TPixel want = 0xFF000000u;
      bool close = got >> 24 == 0xFF;
      for (int channel = 0; channel < 3; ++channel) {
        const int shift = 16 - 8 * channel;
        const std::uint32_t expected = OverWhite(rgba[channel], rgba[3], max), actual = got >> shift & 0xFF;
        want |= expected << shift;
        close = close && (actual > expected ? actual - expected : expected - actual) <= tolerance;
      }
      if (!close)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") over white is " << HexPixel(got)
                                             << ", the samples make " << HexPixel(want);
    }
  return ::testing::AssertionSuccess();
}

class PngSuite : public ::testing::TestWithParam<SuiteRow> {};

TEST_P(PngSuite, MeetsItsExpectation) {
  const SuiteRow& row = GetParam();
  if (row.file.empty())
    FAIL() << "no readable expected.tsv in " << kSuiteFolder << " (the folder FLIPSTRIP_PNGSUITE_DIR names)";
  const fs::path file = kSuiteFolder / "png" / row.file;  // files lie under png/, references under ref/
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  ASSERT_FALSE(bytes.empty()) << "cannot read " << file;
  TBitmap out;

  if (row.expect == "error") {
    try {
      DecodeOverUnwrittenPixels(bytes, out);
      ADD_FAILURE() << "decoded to " << out.Width() << " x " << out.Height() << "; expected " << row.note;
    } catch (const Exception& error) {
      EXPECT_TRUE(IsCleanRefusal(error));
      RecordProperty("outcome", NameOf(error.Reason()));
    }
  } else if (row.expect == "clean") {
    const AllocationMeter meter;
    try {
      DecodeOverUnwrittenPixels(bytes, out);
      EXPECT_TRUE(EveryPixelValid(out));
      RecordProperty("outcome", "picture " + std::to_string(out.Width()) + " x " + std::to_string(out.Height()));
    } catch (const Exception& error) {
      EXPECT_TRUE(IsCleanRefusal(error));
      // Every picture of the suite is small: too large can only be libpng refused an allocation by
      // the reader's budget, which the meter does not see.
      EXPECT_NE(error.Reason(), Refusal::kPictureTooLarge) << row.note;
      RecordProperty("outcome", NameOf(error.Reason()));
    }
    EXPECT_LT(meter.Largest(), kLargeAllocation) << row.note;
  } else if (row.expect == "exact") {
    ASSERT_NO_THROW(DecodeOverUnwrittenPixels(bytes, out));
    EXPECT_TRUE(EveryPixelValid(out));
    // Over black the colour shows premultiplied: the reference's single rounding exactly.
    TBitmap drawn;
    DrawOver(out, clBlack, drawn);
    EXPECT_TRUE(MatchesReference(drawn, kSuiteFolder / row.ref));
    DrawOver(out, clWhite, drawn);
    EXPECT_TRUE(MatchesSamplesOverWhite(drawn, bytes));
  } else {
    FAIL() << "expected.tsv says \"" << row.expect << "\", which this test does not know";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PngSuite, ::testing::ValuesIn(ReadSuiteRows()),
                         [](const auto& info) { return TestNameOfFile(info.param.file, "SuiteMissing"); });

// The inputs the fuzzer once failed on, which scripts/fuzz keeps in the regression folder, and the
// files kept there by hand (below), replayed as the fuzzer ran them, with its pixel budget. An empty
// list stands for a missing folder.
const fs::path kRegressionFolder = FLIPSTRIP_PNG_REGRESSIONS_DIR;

std::vector<std::string> RegressionFiles() {
  std::vector<std::string> files = FilesIn(kRegressionFolder);
  if (files.empty()) files.emplace_back();
  return files;
}

class PngRegression : public ::testing::TestWithParam<std::string> {};

TEST_P(PngRegression, GivesAPictureOrACleanRefusal) {
  if (GetParam().empty()) FAIL() << "no regression files in " << kRegressionFolder;
  const std::vector<std::uint8_t> bytes = ReadBytes(kRegressionFolder / GetParam());
  ASSERT_FALSE(bytes.empty()) << "cannot read " << GetParam();
  EXPECT_TRUE(IsPictureOrCleanRefusal([&](TBitmap& out) { DecodePng(bytes, out, {.maxPixels = kFuzzPixelBudget}); },
                                      EveryPixelValid));
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, PngRegression, ::testing::ValuesIn(RegressionFiles()),
                         [](const auto& info) { return TestNameOfFile(info.param, "FolderMissing"); });

// The files kept by hand, each what it must give in full. image-data-split-unevenly.png: 3 × 2
// RGB whose 20 bytes of rows deflate, flushed every 2 bytes, to 88, in IDAT chunks of 2 bytes, then
// ten of 1 byte, then one of 76: more than libpng guesses the whole picture's data needs, and valid.
TEST(PngKeptByHand, ImageDataSplitUnevenlyAndLargerThanItsRowsDecodes) {
  const std::vector<std::uint8_t> bytes = ReadBytes(kRegressionFolder / "image-data-split-unevenly.png");
  EXPECT_TRUE(DecodesTo(bytes, 3, 2,
                        {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,  //
                         0xFFFFFFFF, 0xFF808080, 0xFF000000}));
}

// image-data-claiming-2-gib-cut.png: 1 × 1 RGB whose IDAT chunk claims 2^31 - 1 bytes, the most a
// chunk may, and whose file ends after the 12 it holds: cut, having allocated nothing of the claim.
TEST(PngKeptByHand, ImageDataClaimingTwoGibibytesAndCutShortIsCutAndCostsNothing) {
  const std::vector<std::uint8_t> bytes = ReadBytes(kRegressionFolder / "image-data-claiming-2-gib-cut.png");
  ASSERT_EQ(bytes.size(), 53u);
  const AllocationMeter meter;
  EXPECT_TRUE(IsRefusedWith(bytes, Refusal::kPngCut, "Stream read error"));
  EXPECT_LT(meter.Largest(), kLargeAllocation);
}

}  // namespace
}  // namespace flipstrip::testing
