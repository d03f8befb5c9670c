// How the reader reads: through the ByteSource as it goes, within the caller's pixel budget, telling
// its progress and stopping when asked; and DecodePicture handing it every PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/picture_file.h"
#include "platform/png/png_reader.h"
#include "png_builder.h"

namespace flipstrip::testing {
namespace {

namespace fs = std::filesystem;

// Bytes in memory behind a ByteSource that records what is asked of it; it can also end before the
// size it reports (a file that shrank) or throw as a failing disk does.
class WatchedSource : public ByteSource {
 public:
  explicit WatchedSource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  std::uint64_t Size() const override { return bytes_.size(); }

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) override {
    ++reads;
    largestRequest = std::max(largestRequest, destination.size());
    if (failFrom && offset + destination.size() > *failFrom) throw EFOpenError("Cannot open file strip.png");
    const std::uint64_t end = std::min<std::uint64_t>(endsAt.value_or(bytes_.size()), bytes_.size());
    if (offset >= end) return 0;
    const std::size_t count = std::size_t(std::min<std::uint64_t>(destination.size(), end - offset));
    std::copy_n(bytes_.begin() + std::ptrdiff_t(offset), count, destination.begin());
    furthest = std::max(furthest, offset + count);
    return count;
  }

  int reads = 0;
  std::size_t largestRequest = 0;
  std::uint64_t furthest = 0;
  std::optional<std::uint64_t> endsAt;
  std::optional<std::uint64_t> failFrom;

 private:
  const std::vector<std::uint8_t>& bytes_;
};

PngImage NoisyRgba(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
  PngImage image{.width = width, .height = height, .colourType = kRgba, .bitDepth = 8, .interlaced = interlaced};
  std::mt19937 random(width * 7919 + height);
  image.samples.resize(std::size_t(width) * height * 4);
  for (std::uint16_t& sample : image.samples) sample = std::uint16_t(random() & 0xFF);
  return image;
}

// A megabyte of pixels that do not compress, then four of bytes that are no part of the picture.
class PngSource : public ::testing::Test {
 protected:
  void SetUp() override {
    png_ = BuildPng(NoisyRgba(512, 512));
    file_ = png_;
    file_.resize(png_.size() + (std::size_t{4} << 20), 0xA5);
    DecodePng(png_, expected_);
  }

  std::vector<std::uint8_t> png_;
  std::vector<std::uint8_t> file_;
  TBitmap expected_;
};

TEST_F(PngSource, IsReadPieceByPieceUpToIend) {
  WatchedSource source(file_);
  TBitmap out;
  DecodePng(source, out);
  ASSERT_EQ(out.Width(), 512);
  EXPECT_TRUE(std::equal(out.ScanLine(0), out.ScanLine(0) + 512 * 512, expected_.ScanLine(0)));
  EXPECT_LE(source.largestRequest, png_.size() / 8) << "read in large pieces, not as one file";
  EXPECT_GE(source.furthest, png_.size()) << "IEND was not read";
  EXPECT_LT(source.furthest, png_.size() + (std::size_t{1} << 20)) << "read far past IEND";
}

TEST_F(PngSource, ThatFailsPassesItsExceptionOn) {
  WatchedSource source(file_);
  source.failFrom = png_.size() / 2;
  TBitmap out;
  try {
    DecodePng(source, out);
    ADD_FAILURE() << "decoded";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file strip.png");
  }
}

// Valid deflate data of every 64 bytes flushed on its own: about a fifth larger than the bytes.
std::vector<std::uint8_t> CompressInSmallFlushes(const std::vector<std::uint8_t>& bytes) {
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
  std::vector<std::uint8_t> out(bytes.size() * 2 + 1024);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  for (std::size_t at = 0; at < bytes.size(); at += 64) {
    stream.avail_in = uInt(std::min<std::size_t>(64, bytes.size() - at));
    EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
  }
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Valid, though libpng's estimate of the image data's size is exceeded by the one chunk holding
// nearly all of it, past a megabyte: only a benign error to libpng, and not ours to refuse.
TEST(PngImageData, LargerThanItsPixelsAndSplitUnevenlyDecodes) {
  const PngImage image = NoisyRgba(600, 500);
  const std::vector<std::uint8_t> data = CompressInSmallFlushes(Scanlines(image));
  ASSERT_GT(data.size(), Scanlines(image).size() + (std::size_t{32} << 10)) << "the data outgrows the pixels";
  std::vector<Chunk> chunks = ChunksOf(image);
  ASSERT_EQ(chunks[1].type, "IDAT");
  chunks[1].data.assign(data.begin(), data.begin() + 2);
  chunks.insert(chunks.begin() + 2, Chunk{"IDAT", {data.begin() + 2, data.end()}});
  TBitmap expected, out;
  DecodePng(BuildPng(image), expected);
  ASSERT_NO_THROW(DecodePng(WritePng(chunks), out));
  ASSERT_EQ(out.Width(), 600);
  for (std::int32_t y = 0; y < 500; ++y)
    ASSERT_TRUE(std::equal(out.ScanLine(y), out.ScanLine(y) + 600, expected.ScanLine(y))) << "row " << y;
}

TEST_F(PngSource, ThatShrankIsCut) {
  WatchedSource source(file_);
  source.endsAt = png_.size() / 2;
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePng(source, out); }, Refusal::kPngCut, messages::kStreamRead));
}

// A header against the pixel budget and the bitmap's bound. The image data is a few bytes whatever
// the header says, so a reader that allocated for the header before checking it would be caught by
// the bitmap's size, not by a crash.
struct SizeCase {
  std::string name;
  std::uint32_t width, height;
  std::uint64_t maxPixels;
  bool decodes;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class PngSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PngSize, IsCheckedBeforeAnythingIsAllocated) {
  const SizeCase& c = GetParam();
  PngImage image{.width = c.width, .height = c.height, .colourType = kGrey, .bitDepth = 8};
  std::vector<Chunk> chunks = ChunksOf({.colourType = kGrey, .samples = {0x42}});
  chunks[0].data = Ihdr(c.width, c.height, 8, kGrey);
  if (c.decodes) {
    image.samples.assign(std::size_t(c.width) * c.height, 0x42);
    chunks = ChunksOf(image);
  }
  TBitmap out;
  out.SetSize(3, 1);
  out.ScanLine(0)[2] = 0xFF123456;
  DecodeOptions options;
  options.maxPixels = c.maxPixels;
  try {
    DecodePng(WritePng(chunks), out, options);
    EXPECT_TRUE(c.decodes) << "decoded to " << out.Width() << " x " << out.Height();
    EXPECT_EQ(out.Width(), std::int32_t(c.width));
  } catch (const EOutOfResources& error) {
    EXPECT_FALSE(c.decodes) << error.Message();
    EXPECT_EQ(error.Reason(), Refusal::kPictureTooLarge);
    EXPECT_EQ(error.Message(), messages::kOutOfResources);
    EXPECT_EQ(out.Width(), 3) << "the bitmap was resized before the size was refused";
    EXPECT_EQ(out.PixelAt(2, 0), 0xFF123456u);
  }
}

constexpr std::uint64_t kBitmapBound = TBitmap::kMaxBytes / sizeof(TPixel);
constexpr std::uint64_t kNoBudget = std::numeric_limits<std::uint64_t>::max();

INSTANTIATE_TEST_SUITE_P(Headers, PngSize,
                         ::testing::Values(SizeCase{"AtTheBudget", 10, 10, 100, true},
                                           SizeCase{"OnePixelOverTheBudget", 10, 10, 99, false},
                                           SizeCase{"PastTheBitmapBound", 65536, 65536, kBitmapBound, false},
                                           SizeCase{"PastTheBitmapBoundWithNoBudget", 32769, 2048, kNoBudget, false},
                                           SizeCase{"WidestRow", 0x7FFFFFFF, 1, kBitmapBound, false},
                                           SizeCase{"TallestColumn", 1, 0x7FFFFFFF, kNoBudget, false}),
                         [](const auto& info) { return info.param.name; });

// What a progress callback sees for a picture whose file stores this many rows in all.
struct ProgressCase {
  std::string name;
  PngImage image;
  std::uint64_t storedRows;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class PngProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(PngProgress, CountsEveryStoredRowEveryFewDozen) {
  const ProgressCase& c = GetParam();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  DecodeOptions options;
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    reports.emplace_back(done, total);
    return true;
  };
  TBitmap out;
  DecodePng(BuildPng(c.image), out, options);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), std::make_pair(std::uint64_t{0}, c.storedRows));
  EXPECT_EQ(reports.back(), std::make_pair(c.storedRows, c.storedRows));
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].second, c.storedRows);
    EXPECT_GT(reports[i].first, reports[i - 1].first);
    EXPECT_LE(reports[i].first - reports[i - 1].first, 64u) << "between reports " << i - 1 << " and " << i;
  }
}

// Adam7 stores a 100 × 100 picture's rows as 13 + 13 + 12 + 25 + 25 + 50 + 50; one pixel wide, the
// passes that start right of the first column hold nothing, leaving 13 + 12 + 25 + 50.
INSTANTIATE_TEST_SUITE_P(Pictures, PngProgress,
                         ::testing::Values(ProgressCase{"Progressive", NoisyRgba(7, 100), 100},
                                           ProgressCase{"Interlaced", NoisyRgba(100, 100, true), 188},
                                           ProgressCase{"InterlacedOnePixelWide", NoisyRgba(1, 100, true), 100},
                                           ProgressCase{"OneRow", NoisyRgba(5, 1), 1}),
                         [](const auto& info) { return info.param.name; });

class PngCancel : public ::testing::TestWithParam<int> {};

TEST_P(PngCancel, StopsAtTheReportThatAsks) {
  const int stopAt = GetParam();
  const std::vector<std::uint8_t> file = BuildPng(NoisyRgba(64, 200, stopAt % 2 == 0));
  int calls = 0;
  DecodeOptions options;
  options.progress = [&](std::uint64_t, std::uint64_t) { return ++calls < stopAt; };
  TBitmap out;
  EXPECT_THROW(DecodePng(file, out, options), DecodeCancelled);
  EXPECT_EQ(calls, stopAt) << "went on after being asked to stop";
  // Nothing of the stopped decode is left to get in the way of the next.
  DecodePng(file, out);
  EXPECT_EQ(out.Height(), 200);
}

INSTANTIATE_TEST_SUITE_P(Reports, PngCancel, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "AtReport" + std::to_string(info.param); });

class PngPictureFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return folder_.Write(name, bytes);
  }

  ScratchFolder folder_{"flipstrip-png"};
};

// The signature decides, not the name.
TEST_F(PngPictureFile, IsOpenedByItsSignature) {
  const PngImage image{.width = 2, .colourType = kRgb, .samples = {1, 2, 3, 4, 5, 6}};
  TBitmap out;
  DecodePictureFile(Write("strip.bmp", BuildPng(image)), out);
  ASSERT_EQ(out.Width(), 2);
  EXPECT_EQ(out.PixelAt(1, 0), 0xFF040506u);
}

TEST_F(PngPictureFile, CutShortIsRefusedByThePngReader) {
  std::vector<std::uint8_t> file = BuildPng({.colourType = kRgb, .samples = {1, 2, 3}});
  file.resize(file.size() - 5);
  const std::string path = Write("cut.png", file);
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePictureFile(path, out); }, Refusal::kPngCut, messages::kStreamRead));
}

}  // namespace
}  // namespace flipstrip::testing
