// Loading a picture file: the reader is chosen by the file's first bytes, the file is read only as
// far as its headers reach, and the bitmap changes only when the whole file has decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "platform/exceptions.h"
#include "platform/file_source.h"
#include "platform/messages.h"
#include "platform/picture_file.h"

namespace flipstrip::testing {
namespace {

namespace fs = std::filesystem;

// The strip before a load: 3 × 1 pixels of three colours.
constexpr std::int32_t kOldWidth = 3;
// Every x gets a different, fully opaque colour: x = 0 gives 0xFF010203 and x = 2 gives
// 0xFF030609, so a pixel can only match at its own position.
constexpr TPixel OldStripPixel(std::int32_t x) { return 0xFF000000u | std::uint32_t(x + 1) * 0x10203; }

// 2 × 1 pixels, 24-bit: 62 bytes.
const BmpParts kTwoPixels{.width = 2, .pixels = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0}};

// SetUp fills target_ with the three-pixel strip, so any change a failed load makes to it shows up
// in ExpectTargetAsBefore.
class PictureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    target_.SetSize(kOldWidth, 1);
    for (std::int32_t x = 0; x < kOldWidth; ++x) target_.ScanLine(0)[x] = OldStripPixel(x);
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return scratch.Write(name, bytes);
  }

  // The size is checked with ASSERT so that pixels are never read from a bitmap of another size.
  void ExpectTargetAsBefore() {
    ASSERT_EQ(target_.Width(), kOldWidth);
    ASSERT_EQ(target_.Height(), 1);
    for (std::int32_t x = 0; x < kOldWidth; ++x) EXPECT_EQ(target_.PixelAt(x, 0), OldStripPixel(x));
  }

  // The reason defaults to kNone, which is what the cannot-open cases below expect. The target
  // check after the try runs whether the load threw or not.
  void ExpectRefused(const std::string& path, const std::string& message, Refusal reason = Refusal::kNone) {
    try {
      LoadPictureFromFile(path, target_, scratch_);
      ADD_FAILURE() << path << " loaded";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), message);
      EXPECT_EQ(error.Reason(), reason) << NameOf(error.Reason());
    }
    ExpectTargetAsBefore();
  }

  std::string CannotOpen(const std::string& path) { return FormatMessage(messages::kCannotOpenFile, path); }

  // The ScratchFolder named scratch holds the test's files and is not the TBitmap scratch_ handed
  // to the loader.
  ScratchFolder scratch{"flipstrip-picture-load"};
  // This reference is only valid because it is declared after scratch, which is therefore built
  // first.
  const fs::path& folder_ = scratch.Path();
  TBitmap target_;
  TBitmap scratch_;
};

TEST_F(PictureLoad, ReplacesTargetAndKeepsItsOldPixelsInScratch) {
  const std::vector<std::uint8_t> file = BuildBmp(kTwoPixels);
  // 62 bytes are 14 + 40 bytes of headers plus one row of 6 pixel bytes padded to 8.
  ASSERT_EQ(file.size(), 62u);
  LoadPictureFromFile(Write("two.bmp", file), target_, scratch_);
  ASSERT_EQ(target_.Width(), 2);
  ASSERT_EQ(target_.Height(), 1);
  // The file stores each pixel as blue, green, red: the bytes 0x33, 0x22, 0x11 become 0xFF112233.
  EXPECT_EQ(target_.PixelAt(0, 0), 0xFF112233u);
  EXPECT_EQ(target_.PixelAt(1, 0), 0xFF445566u);
  // Scratch holds the old strip, whose buffer the next load reuses.
  ASSERT_EQ(scratch_.Width(), kOldWidth);
  // Pixel 2 is checked because only the old 3-pixel strip has one.
  EXPECT_EQ(scratch_.PixelAt(2, 0), OldStripPixel(2));
}

TEST_F(PictureLoad, AHugeFileIsReadOnlyAsFarAsItsPictureReaches) {
  // A small bitmap followed by a sparse tail of 64 GiB: reading it whole would exhaust memory.
  const std::string path = Write("huge.bmp", BuildBmp(kTwoPixels));
  // The tail added by resize_file reads as zeros but is not written to disk.
  fs::resize_file(path, std::uintmax_t{64} << 30);
  FileSource source(path);
  TBitmap out;
  DecodePicture(source, out);
  ASSERT_EQ(out.Width(), 2);
  EXPECT_EQ(out.PixelAt(1, 0), 0xFF445566u);
  // Only a read bounded by the headers' own sizes can stay under 4096 bytes of a 64 GiB file.
  EXPECT_LT(source.BytesRead(), 4096u) << "the headers and the row, not the tail";
}

// Whole, but larger than any strip and than the most of a file ever read: too large, not cut.
TEST_F(PictureLoad, AWholeFileOfAPictureTooLargeIsRefusedForItsSize) {
  const BmpParts parts{.width = 41000, .height = 2048, .bitsPerPixel = 32, .pixels = {}};
  const std::string path = Write("wide.bmp", BuildBmp(parts));
  // The 41000 · 2048 · 4 = 335,872,000 pixel bytes are appended, so the file is as long as its
  // headers declare and the refusal cannot come from a cut.
  fs::resize_file(path, fs::file_size(path) + std::uintmax_t{41000} * 2048 * 4);
  ASSERT_GT(fs::file_size(path), FileSource::kMaxBytes);
  FileSource source(path);
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePicture(source, out); }, Refusal::kPictureTooLarge,
                        messages::kOutOfResources));
  EXPECT_LT(source.BytesRead(), 4096u);
}

TEST_F(PictureLoad, AHugeFileThatIsNoPictureIsRefusedHavingReadItsFirstBytes) {
  // The file starts with 4096 'x' bytes, so it carries no picture signature, and is then stretched
  // to 4 GiB.
  std::vector<std::uint8_t> start(4096, 'x');
  const std::string path = Write("big.avi", start);
  fs::resize_file(path, std::uintmax_t{4} << 30);
  FileSource source(path);
  EXPECT_TRUE(IsRefused([&](TBitmap& out) { DecodePicture(source, out); }, Refusal::kNoSignature,
                        messages::kInvalidBitmap));
  EXPECT_LT(source.BytesRead(), 1024u * 1024u);
}

TEST_F(PictureLoad, StoredRowsComeThroughABufferOfSomeRowsNotTheWholeFile) {
  // 24-bit rows longer than the reader's buffer arrive in pieces; shorter ones several at a time.
  for (const std::int32_t width : {7, 100'003}) {
    SCOPED_TRACE(width);
    const std::int32_t height = 3;
    // Each row is padded to a multiple of 4 bytes. Width 7 gives 21 + 3 = 24 bytes, and width
    // 100003 gives 300009 rounded up to 300012.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> rows(stride * std::size_t(height));
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) rows[std::size_t(y) * stride + std::size_t(x) * 3 + std::size_t(c)] = std::uint8_t(x * 7 + y * 3 + c);
    LoadPictureFromFile(Write("wide.bmp", BuildBmp({.width = width, .height = height, .pixels = rows})), target_,
                        scratch_);
    ASSERT_EQ(target_.Width(), width);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; x += std::max(1, width / 997)) {
        // The rows are stored bottom-up, so shown row 0 comes from stored row 2.
        const std::int32_t stored = height - 1 - y;
        const auto byte = [&](int c) { return std::uint32_t(std::uint8_t(x * 7 + stored * 3 + c)); };
        ASSERT_EQ(target_.PixelAt(x, y), 0xFF000000u | byte(2) << 16 | byte(1) << 8 | byte(0)) << x << ", " << y;
      }
  }
}

TEST_F(PictureLoad, APipeIsNoFileToOpenAndIsNotWaitedOn) {
  const std::string path = (folder_ / "pipe.bmp").string();
  // No writer ever opens this FIFO, so opening it as a plain file for reading would block; the
  // test expects a cannot-open refusal instead.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ExpectRefused(path, CannotOpen(path));
}

TEST_F(PictureLoad, MissingFileCannotBeOpened) {
  const std::string path = (folder_ / "missing.bmp").string();
  ExpectRefused(path, CannotOpen(path));
}

TEST_F(PictureLoad, DirectoryCannotBeOpened) {
  fs::create_directory(folder_ / "strips.bmp");
  const std::string path = (folder_ / "strips.bmp").string();
  ExpectRefused(path, CannotOpen(path));
}

TEST_F(PictureLoad, FileGoneSinceItWasChosenCannotBeOpened) {
  const std::string chosen = Write("chosen.bmp", BuildBmp(kTwoPixels));
  fs::remove(chosen);
  ExpectRefused(chosen, CannotOpen(chosen));
}

TEST_F(PictureLoad, OpenErrorIsEFOpenError) {
  EXPECT_THROW(LoadPictureFromFile((folder_ / "missing.bmp").string(), target_, scratch_), EFOpenError);
}

TEST_F(PictureLoad, InvalidFileLeavesTargetAsItWas) {
  ExpectRefused(Write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), messages::kInvalidBitmap, Refusal::kNoSignature);
}

TEST_F(PictureLoad, ShortFileLeavesTargetAsItWas) {
  std::vector<std::uint8_t> file = BuildBmp(kTwoPixels);
  // Three of the 8 pixel bytes are removed, so the only row is incomplete.
  file.resize(file.size() - 3);
  ExpectRefused(Write("short.bmp", file), messages::kStreamRead, Refusal::kBmpRowsCut);
}

TEST_F(PictureLoad, RleFileCutInItsLastBytesLeavesTargetAsItWas) {
  // 2 × 1, RLE8: a run of two, an end of line, the end of the bitmap; its data size declared.
  std::vector<std::uint8_t> file = BuildBmp(
      {.width = 2, .bitsPerPixel = 8, .compression = kRle8, .palette = {0, 0xFFFFFF}, .pixels = {2, 1, 0, 0, 0, 1}});
  // Each pass drops one more byte, so files cut by 1 to 4 bytes are each refused as cut RLE data.
  for (int cut = 1; cut <= 4; ++cut) {
    file.pop_back();
    ExpectRefused(Write("cut.bmp", file), messages::kStreamRead, Refusal::kBmpRleDataCut);
  }
}

TEST(AdoptDecoded, ScratchKeepsASimilarBufferAndGivesBackAFarLargerOne) {
  TBitmap target, scratch;
  target.ResizeUninitialized(4096, 2048);
  scratch.ResizeUninitialized(4096, 1024);
  // The second bitmap becomes the target, and scratch keeps the target's old buffer because that
  // buffer is only twice its size.
  AdoptDecoded(target, scratch);
  EXPECT_EQ(target.Height(), 1024);
  EXPECT_EQ(scratch.Capacity(), std::size_t{4096} * 2048) << "reused by the next load";

  TBitmap bigStrip, small;
  bigStrip.ResizeUninitialized(4096, 2048);
  small.ResizeUninitialized(20, 10);
  // The old 4096 × 2048 buffer is far larger than the 20 × 10 picture, so it is released instead
  // of being kept in scratch.
  AdoptDecoded(bigStrip, small);
  EXPECT_EQ(bigStrip.Width(), 20);
  EXPECT_EQ(small.Capacity(), 0u) << "the old strip's buffer is given back";
}

TEST_F(PictureLoad, EmptyFileIsNoPicture) {
  ExpectRefused(Write("empty.bmp", {}), messages::kInvalidBitmap, Refusal::kNoSignature);
}

}  // namespace
}  // namespace flipstrip::testing
