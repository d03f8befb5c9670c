#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "tests/support/unwritten_pixels.h"

// What the picture readers' tests share: reading files, naming rows after them, and the checks on
// what a reader made.
namespace flipstrip::testing {

// "0xAARRGGBB", for failure messages.
std::string HexPixel(TPixel pixel);

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

std::vector<std::string> Split(const std::string& text, char separator);

// The rows of a suite's expected.tsv below its column names, each cut at its tabs into as many
// columns as given (missing ones empty); none for a table that cannot be read.
std::vector<std::vector<std::string>> ReadExpectedTable(const std::filesystem::path& folder, std::size_t columns);

// The regular files of a folder, by name, sorted; none for a folder that is not there.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// A file's path as a test name: letters and digits, the rest "_"; absent names the empty path,
// which stands for a folder or table that is missing.
std::string TestNameOfFile(const std::string& file, const char* absent);

// Runs decode and checks that it is refused for reason, with the message the user is shown.
::testing::AssertionResult IsRefused(const std::function<void(TBitmap&)>& decode, Refusal reason,
                                     const std::string& message);

// A refusal of ours, with a reason: not a library's message, not a stray exception.
::testing::AssertionResult IsCleanRefusal(const Exception& error);

// Every pixel written and opaque, and the bitmap says so: a BMP's pictures have no alpha.
::testing::AssertionResult EveryPixelOpaque(const TBitmap& out);

// Every pixel written and valid (IsValidPixel: no colour under alpha 0), and the bitmap's Opaque()
// flag true exactly when every alpha is 0xFF: what a PNG reads to.
::testing::AssertionResult EveryPixelValid(const TBitmap& out);

// What a reader must do with any bytes at all: runs decode over unwritten pixels and checks that it
// gives a picture whose pixels pass the reader's check (EveryPixelOpaque for a BMP,
// EveryPixelValid for a PNG), or a clean refusal.
using PixelCheck = ::testing::AssertionResult (*)(const TBitmap& out);
::testing::AssertionResult IsPictureOrCleanRefusal(const std::function<void(TBitmap&)>& decode, PixelCheck check);

// A folder of its own under the system's temporary folder, gone with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes bytes to the file name in the folder and returns its path.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace flipstrip::testing
