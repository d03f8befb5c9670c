#pragma once

#include <cstdint>
#include <string>

#include "platform/byte_source.h"

namespace flipstrip {

// A regular file opened for reading, read only where a reader asks. Opening throws
// EFOpenError(FormatMessage(kCannotOpenFile, path)) for anything that cannot be read as a regular
// file: missing, unreadable, a directory, a device or a pipe (which might never end). A failing read
// later throws the same.
class FileSource : public ByteSource {
 public:
  // The most of a file that is ever read. The pixels of the largest bitmap we make, uncompressed at
  // 32 bits, fill TBitmap::kMaxBytes; headers, palettes, a gap before the pixels and a colour profile
  // need far less than the slack on top. Whatever lies beyond cannot be part of a picture we open.
  static const std::uint64_t kMaxBytes;

  explicit FileSource(const std::string& path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // The file's size when it was opened. Reads stop at kMaxBytes whatever it is, as where a file
  // ends; a picture that would need more is refused for its size before any of it is read.
  std::uint64_t Size() const override { return size_; }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) override;

  // How many bytes have been read from the file so far.
  std::uint64_t BytesRead() const { return bytesRead_; }

 private:
  std::string path_;
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace flipstrip
