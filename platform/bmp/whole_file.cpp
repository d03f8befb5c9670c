#include "platform/bmp/whole_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip::bmp {

namespace {

// The most of a file that is ever read. The pixels of the largest bitmap we make, uncompressed at 32
// bits, fill TBitmap::kMaxBytes; headers, palettes, a gap before the pixels and a colour profile
// need far less than the slack on top. Whatever lies beyond cannot be part of a picture we open,
// and reading it would let a huge file take the machine's memory.
constexpr std::uintmax_t kMaxFileBytes = TBitmap::kMaxBytes + (std::uintmax_t{64} << 20);

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  const auto cannotOpen = [&path] { return EFOpenError(FormatMessage(messages::kCannotOpenFile, path)); };
  // Only a regular file has a whole to read: a directory cannot be read at all, and a device or a
  // pipe might never end.
  std::error_code error;
  const std::filesystem::path file(path);
  if (!std::filesystem::is_regular_file(file, error)) throw cannotOpen();
  const std::uintmax_t size = std::min(std::filesystem::file_size(file, error), kMaxFileBytes);
  if (error) throw cannotOpen();

  std::ifstream in(file, std::ios::binary);
  if (!in) throw cannotOpen();
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources(messages::kOutOfResources);
  }
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  if (in.bad()) throw cannotOpen();
  // A file that shrank since its size was taken is what it now holds.
  bytes.resize(std::size_t(in.gcount()));
  return bytes;
}

}  // namespace flipstrip::bmp
