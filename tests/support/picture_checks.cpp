/*
 * Implements the helpers the picture readers' tests share: reading files and expected tables,
 * turning file names into test names, and gtest checks on what a reader made. Each check takes a
 * decode callback that fills a TBitmap. IsPictureOrCleanRefusal runs it over unwritten pixels,
 * then hands a thrown Exception to IsCleanRefusal or the finished bitmap to the given pixel check.
 * ScratchFolder owns a temporary folder for written test files and removes it with its contents
 * when destroyed.
 */
#include "tests/support/picture_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace flipstrip::testing {

namespace fs = std::filesystem;

std::string HexPixel(TPixel pixel) {
  char text[16];
  // "%08X" pads to eight hex digits, so 0xFF000000 prints "0xFF000000": 10 characters plus the
  // null fit in 16.
  std::snprintf(text, sizeof text, "0x%08X", unsigned(pixel));
  return text;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as no bytes, because the stream iterator starts at its end.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  // Empty parts between separators are kept, but a trailing one is not: "a\t\tb\t" gives "a", "",
  // "b".
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::vector<std::vector<std::string>> ReadExpectedTable(const fs::path& folder, std::size_t columns) {
  std::ifstream table(folder / "expected.tsv");
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    if (line.empty()) continue;
    rows.push_back(Split(line, '\t'));
    // Pads short rows with empty strings and drops extra columns, so callers can index every
    // column.
    rows.back().resize(columns);
  }
  return rows;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::error_code error;
  std::vector<std::string> files;
  // With the error_code overload, a missing folder sets error and leaves nothing to visit instead
  // of throwing.
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  // Sorting fixes the order of the tests regardless of how the system lists the folder.
  std::sort(files.begin(), files.end());
  return files;
}

std::string TestNameOfFile(const std::string& file, const char* absent) {
  if (file.empty()) return absent;
  // Without a dot, rfind gives npos and the whole name is kept; "a-b.png" becomes "a_b".
  std::string name = file.substr(0, file.rfind('.'));
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

::testing::AssertionResult IsRefused(const std::function<void(TBitmap&)>& decode, Refusal reason,
                                     const std::string& message) {
  TBitmap out;
  try {
    // Decodes once, into a fresh bitmap; exceptions not derived from Exception pass through to the
    // test.
    decode(out);
  } catch (const Exception& error) {
    if (error.Reason() == reason && error.Message() == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "refused for " << NameOf(error.Reason()) << " with \"" << error.Message()
                                         << "\", expected " << NameOf(reason) << " with \"" << message << "\"";
  }
  // Reached only when decode returned normally, so the failure reports the size of the picture it
  // made.
  return ::testing::AssertionFailure() << "decoded to " << out.Width() << " x " << out.Height() << ", expected "
                                       << NameOf(reason);
}

::testing::AssertionResult IsCleanRefusal(const Exception& error) {
  if (error.Reason() == Refusal::kNone)
    return ::testing::AssertionFailure() << "an exception without a reason: " << error.Message();
  // The success carries the reason's name into the test's output.
  return ::testing::AssertionSuccess() << NameOf(error.Reason());
}

::testing::AssertionResult EveryPixelOpaque(const TBitmap& out) {
  for (std::int32_t y = 0; y < out.Height(); ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x)
      if (out.PixelAt(x, y) >> 24 != 0xFF)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << HexPixel(out.PixelAt(x, y))
                                             << ": unwritten or not opaque";
  // Checked only after the pixel loop, so the flag is reported as wrong only when every pixel is
  // opaque.
  if (!out.Opaque()) return ::testing::AssertionFailure() << "every pixel is opaque, but the bitmap says not";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult EveryPixelValid(const TBitmap& out) {
  bool opaque = true;
  for (std::int32_t y = 0; y < out.Height(); ++y)
    for (std::int32_t x = 0; x < out.Width(); ++x) {
      const TPixel pixel = out.PixelAt(x, y);
      if (!IsValidPixel(pixel))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << HexPixel(pixel)
                                             << ": unwritten, or a colour under alpha 0";
      // Tracks whether every alpha is 0xFF, so the Opaque() flag can be checked in both
      // directions.
      opaque = opaque && pixel >> 24 == 0xFF;
    }
  if (out.Opaque() != opaque)
    return ::testing::AssertionFailure() << "the bitmap says it is " << (out.Opaque() ? "" : "not ")
                                         << "opaque, but it is " << (opaque ? "" : "not");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsPictureOrCleanRefusal(const std::function<void(TBitmap&)>& decode, PixelCheck check) {
  TBitmap out;
  try {
    DecodeOverUnwrittenPixels(out, decode);
  } catch (const Exception& error) {
    // Any Exception ends the check here; one without a reason fails in IsCleanRefusal.
    return IsCleanRefusal(error);
  }
  return check(out);
}

ScratchFolder::ScratchFolder(const std::string& prefix)
    : path_(fs::temp_directory_path() / (prefix + "-" + std::to_string(std::random_device{}()))) {
  fs::create_directory(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The error_code overload keeps the destructor from throwing, even if the folder is already
  // gone.
  fs::remove_all(path_, error);
}

std::string ScratchFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  const fs::path path = path_ / name;
  // The temporary stream is closed at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path.string();
}

}  // namespace flipstrip::testing
