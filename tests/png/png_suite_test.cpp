// Every file of the PNG suite against what expected.tsv says a reader must do with it.
#include <gtest/gtest.h>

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

// Decodes twice into the same bitmap, the second time over pixels of alpha 0: the same size reuses
// the buffer, so a pixel the reader leaves unwritten shows as not opaque.
void DecodeOverUnwrittenPixels(const std::vector<std::uint8_t>& bytes, TBitmap& out) {
  testing::DecodeOverUnwrittenPixels(out, [&](TBitmap& into) { DecodePng(bytes, into); });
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
      EXPECT_TRUE(EveryPixelOpaque(out));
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
    EXPECT_TRUE(EveryPixelOpaque(out));
    EXPECT_TRUE(MatchesReference(out, kSuiteFolder / row.ref));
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
  EXPECT_TRUE(IsPictureOrCleanRefusal([&](TBitmap& out) { DecodePng(bytes, out, {.maxPixels = kFuzzPixelBudget}); }));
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
