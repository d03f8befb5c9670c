// Loading a file into the strip: the bitmap changes only when the whole file has decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "platform/bmp/bmp_reader.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip::testing {
namespace {

namespace fs = std::filesystem;

// The strip before a load: 3 × 1 pixels of three colours.
constexpr std::int32_t kOldWidth = 3;
// Each column gets its own opaque colour, 0xFF010203, 0xFF020406 and 0xFF030609, so a pixel out of
// place or swapped in from scratch shows.
constexpr TPixel OldStripPixel(std::int32_t x) { return 0xFF000000u | std::uint32_t(x + 1) * 0x10203; }

// 2 × 1 pixels, 24-bit: 62 bytes.
const BmpParts kTwoPixels{.width = 2, .pixels = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0}};

// Each test gets a fresh folder and a target holding the 3 × 1 old strip; scratch_ is left as
// constructed.
class BmpLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps runs at the same time from sharing a folder.
    folder_ = fs::temp_directory_path() / ("flipstrip-bmp-load-" + std::to_string(std::random_device{}()));
    fs::create_directory(folder_);
    target_.SetSize(kOldWidth, 1);
    for (std::int32_t x = 0; x < kOldWidth; ++x) target_.ScanLine(0)[x] = OldStripPixel(x);
  }
  // Deletes every file a test wrote, the 64 GiB sparse one included.
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    // The temporary stream is closed at the end of this statement, so all bytes are on disk before
    // the loader opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }

  void ExpectTargetAsBefore() {
    ASSERT_EQ(target_.Width(), kOldWidth);
    ASSERT_EQ(target_.Height(), 1);
    for (std::int32_t x = 0; x < kOldWidth; ++x) EXPECT_EQ(target_.PixelAt(x, 0), OldStripPixel(x));
  }

  // A load that returns counts as a failure; in either case the target must still hold the old
  // strip.
  void ExpectRefused(const std::string& path, const std::string& message) {
    try {
      LoadBitmapFromFile(path, target_, scratch_);
      ADD_FAILURE() << path << " loaded";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), message);
    }
    ExpectTargetAsBefore();
  }

  std::string CannotOpen(const std::string& path) { return FormatMessage(messages::kCannotOpenFile, path); }

  fs::path folder_;
  TBitmap target_;
  TBitmap scratch_;
};

// After a good load the target holds the decoded pixels and scratch the old ones.
TEST_F(BmpLoad, ReplacesTargetAndKeepsItsOldPixelsInScratch) {
  const std::vector<std::uint8_t> file = BuildBmp(kTwoPixels);
  ASSERT_EQ(file.size(), 62u);
  LoadBitmapFromFile(Write("two.bmp", file), target_, scratch_);
  ASSERT_EQ(target_.Width(), 2);
  ASSERT_EQ(target_.Height(), 1);
  // Stored bytes 33 22 11 are blue, green, red, giving 0xFF112233.
  EXPECT_EQ(target_.PixelAt(0, 0), 0xFF112233u);
  EXPECT_EQ(target_.PixelAt(1, 0), 0xFF445566u);
  // Scratch holds the old strip, whose buffer the next load reuses.
  ASSERT_EQ(scratch_.Width(), kOldWidth);
  EXPECT_EQ(scratch_.PixelAt(2, 0), OldStripPixel(2));
}

TEST_F(BmpLoad, AHugeFileIsReadOnlyAsFarAsAPictureCanReach) {
  // A small bitmap followed by a sparse tail of 64 GiB: reading it whole would exhaust memory.
  const std::string path = Write("huge.bmp", BuildBmp(kTwoPixels));
  // Growing the file leaves the 62-byte bitmap at its start and adds a zero tail; the test passes
  // only if the loader reads no further than the picture needs.
  fs::resize_file(path, std::uintmax_t{64} << 30);
  LoadBitmapFromFile(path, target_, scratch_);
  ASSERT_EQ(target_.Width(), 2);
  EXPECT_EQ(target_.PixelAt(1, 0), 0xFF445566u);
}

TEST_F(BmpLoad, MissingFileCannotBeOpened) {
  const std::string path = (folder_ / "missing.bmp").string();
  ExpectRefused(path, CannotOpen(path));
}

TEST_F(BmpLoad, DirectoryCannotBeOpened) {
  fs::create_directory(folder_ / "strips.bmp");
  const std::string path = (folder_ / "strips.bmp").string();
  ExpectRefused(path, CannotOpen(path));
}

// The file existed when its path was chosen and is removed before the load.
TEST_F(BmpLoad, FileGoneSinceItWasChosenCannotBeOpened) {
  const std::string chosen = Write("chosen.bmp", BuildBmp(kTwoPixels));
  fs::remove(chosen);
  ExpectRefused(chosen, CannotOpen(chosen));
}

// Checks the exception's type, where the other open tests check its message.
TEST_F(BmpLoad, OpenErrorIsEFOpenError) {
  EXPECT_THROW(LoadBitmapFromFile((folder_ / "missing.bmp").string(), target_, scratch_), EFOpenError);
}

TEST_F(BmpLoad, InvalidFileLeavesTargetAsItWas) {
  ExpectRefused(Write("text.bmp", {'h', 'e', 'l', 'l', 'o'}), messages::kInvalidBitmap);
}

TEST_F(BmpLoad, ShortFileLeavesTargetAsItWas) {
  std::vector<std::uint8_t> file = BuildBmp(kTwoPixels);
  // 62 bytes cut to 59 ends inside the pixel rows that start at byte 54, so this is a read error
  // rather than an invalid bitmap.
  file.resize(file.size() - 3);
  ExpectRefused(Write("short.bmp", file), messages::kStreamRead);
}

// An empty file holds no "BM", so it counts as no bitmap rather than a short one.
TEST_F(BmpLoad, EmptyFileIsNoBitmap) { ExpectRefused(Write("empty.bmp", {}), messages::kInvalidBitmap); }

}  // namespace
}  // namespace flipstrip::testing
