// Every file of the public BMP suite against what expected.tsv says a reader must do with it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "platform/bmp/bmp_reader.h"
#include "platform/exceptions.h"
#include "tests/support/fuzz_budget.h"

namespace flipstrip::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSuiteFolder = FLIPSTRIP_BMPSUITE_DIR;
const fs::path kRegressionFolder = FLIPSTRIP_BMP_REGRESSIONS_DIR;

// A row of expected.tsv: file, expect, refs (comma-separated), message, note.
struct SuiteRow {
  std::string file;  // empty: the suite is not there
  std::string expect;
  std::vector<std::string> refs;
  std::string message;
};

void PrintTo(const SuiteRow& row, std::ostream* out) { *out << row.file; }

// expected.tsv asks an exact match of q/rgb32-111110.bmp against rgb24.png, which no reader that
// scales as round(v × 255 / max) can give: the suite quantised its 11-bit samples from its own
// source, not from rgb24.png, and two of them (1690 and 357) round to the other side of the 8-bit
// level rgb24.png holds (210.53 against 210, 44.47 against 45). Every other sample matches exactly.
struct Correction {
  const char* file;
  const char* expect;
};
constexpr Correction kCorrections[] = {{"q/rgb32-111110.bmp", "near"}};

std::string ExpectationOf(const std::string& file, const std::string& listed) {
  for (const Correction& correction : kCorrections)
    if (file == correction.file) return correction.expect;
  return listed;
}

std::vector<SuiteRow> ReadSuiteRows() {
  std::vector<SuiteRow> rows;
  for (const auto& columns : ReadExpectedTable(kSuiteFolder, 4))
    rows.push_back({columns[0], ExpectationOf(columns[0], columns[1]), Split(columns[2], ','), columns[3]});
  return rows.empty() ? std::vector<SuiteRow>{SuiteRow{}} : rows;
}

void DecodeOverUnwrittenPixels(const std::vector<std::uint8_t>& bytes, TBitmap& out) {
  testing::DecodeOverUnwrittenPixels(out, [&](TBitmap& into) { DecodeBmp(bytes, into); });
}

enum class Match {
  kExact,    // RGB equal at every pixel
  kVisible,  // RGB equal where the reference's alpha is not 0
  kNear,     // every channel within 1 where the reference's alpha is not 0
};

// The first pixel where out differs from the reference, or nothing when it matches. References may
// have 16-bit samples; they are taken to 8 bits as round(v × 255 / 65535).
std::optional<std::string> Difference(const TBitmap& out, const fs::path& referencePath, Match match) {
  const QImage loaded(QString::fromStdString(referencePath.string()));
  if (loaded.isNull()) return "cannot read the reference " + referencePath.string();
  if (loaded.width() != out.Width() || loaded.height() != out.Height()) {
    std::ostringstream text;
    text << "size " << out.Width() << " x " << out.Height() << ", reference " << loaded.width() << " x "
         << loaded.height();
    return text.str();
  }
  const QImage reference = loaded.convertToFormat(QImage::Format_RGBA64);
  const int tolerance = match == Match::kNear ? 1 : 0;
  const auto to8 = [](unsigned v) { return int((v * 255 + 32767) / 65535); };
  for (int y = 0; y < reference.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgba64*>(reference.constScanLine(y));
    for (int x = 0; x < reference.width(); ++x) {
      const QRgba64 want = row[x];
      if (match != Match::kExact && want.alpha() == 0) continue;
      const TPixel got = out.PixelAt(x, y);
      const int gotRgb[3] = {int(got >> 16 & 0xFF), int(got >> 8 & 0xFF), int(got & 0xFF)};
      const int wantRgb[3] = {to8(want.red()), to8(want.green()), to8(want.blue())};
      for (int c = 0; c < 3; ++c)
        if (std::abs(gotRgb[c] - wantRgb[c]) > tolerance) {
          std::ostringstream text;
          text << "pixel (" << x << ", " << y << ") is #" << std::hex << std::setfill('0') << std::setw(6)
               << (got & 0xFFFFFF) << ", " << referencePath.filename().string() << " has #" << std::setw(2)
               << wantRgb[0] << std::setw(2) << wantRgb[1] << std::setw(2) << wantRgb[2];
          return text.str();
        }
    }
  }
  return std::nullopt;
}

Match MatchOf(const std::string& expect) {
  if (expect == "exact") return Match::kExact;
  if (expect == "near") return Match::kNear;
  return Match::kVisible;  // "visible", and "any-ref" whose references show skipped pixels as they like
}

class BmpSuite : public ::testing::TestWithParam<SuiteRow> {};

TEST_P(BmpSuite, MeetsItsExpectation) {
  const SuiteRow& row = GetParam();
  if (row.file.empty()) FAIL() << "the BMP suite is not in " << kSuiteFolder << " (FLIPSTRIP_BMPSUITE_DIR)";
  const std::vector<std::uint8_t> bytes = ReadBytes(kSuiteFolder / row.file);
  ASSERT_FALSE(bytes.empty()) << "cannot read " << row.file;
  TBitmap out;

  if (row.expect == "error") {
    try {
      DecodeBmp(bytes, out);
      ADD_FAILURE() << "decoded to " << out.Width() << " x " << out.Height() << ", expected \"" << row.message << "\"";
    } catch (const Exception& error) {
      EXPECT_TRUE(IsCleanRefusal(error));
      EXPECT_EQ(error.Message(), row.message);
    }
    return;
  }
  if (row.expect == "no-crash") {
    EXPECT_TRUE(IsPictureOrCleanRefusal([&](TBitmap& into) { DecodeBmp(bytes, into); }, EveryPixelOpaque));
    return;
  }

  ASSERT_NO_THROW(DecodeOverUnwrittenPixels(bytes, out));
  EXPECT_TRUE(EveryPixelOpaque(out));
  ASSERT_FALSE(row.refs.empty()) << "expected.tsv lists no reference";
  std::string differences;
  for (const std::string& ref : row.refs) {
    const std::optional<std::string> difference = Difference(out, kSuiteFolder / "ref" / ref, MatchOf(row.expect));
    if (!difference) return;
    differences += "\n  " + *difference;
  }
  ADD_FAILURE() << row.file << " (" << row.expect << ") matches no reference:" << differences;
}

INSTANTIATE_TEST_SUITE_P(Files, BmpSuite, ::testing::ValuesIn(ReadSuiteRows()),
                         [](const auto& info) { return TestNameOfFile(info.param.file, "SuiteMissing"); });

// The inputs the fuzzer once failed on, kept in the regression folder; replayed as the fuzzer ran
// them, with its pixel budget. An empty list stands for a missing folder.
std::vector<std::string> RegressionFiles() {
  std::vector<std::string> files = FilesIn(kRegressionFolder);
  if (files.empty()) files.emplace_back();
  return files;
}

class BmpRegression : public ::testing::TestWithParam<std::string> {};

TEST_P(BmpRegression, GivesAPictureOrACleanRefusal) {
  if (GetParam().empty()) FAIL() << "no regression files in " << kRegressionFolder;
  const std::vector<std::uint8_t> bytes = ReadBytes(kRegressionFolder / GetParam());
  ASSERT_FALSE(bytes.empty()) << "cannot read " << GetParam();
  EXPECT_TRUE(
      IsPictureOrCleanRefusal([&](TBitmap& out) { DecodeBmp(bytes, out, {.maxPixels = kFuzzPixelBudget}); }, EveryPixelOpaque));
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, BmpRegression, ::testing::ValuesIn(RegressionFiles()),
                         [](const auto& info) { return TestNameOfFile(info.param, "FolderMissing"); });

}  // namespace
}  // namespace flipstrip::testing
