#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace flipstrip {

// A stream opened for reading that cannot seek, such as standard input fed by a pipeline: read in
// order, only as far as a reader has asked, and kept, since a reader asks for the first bytes twice.
// Its length is known only once it ends, so until then it claims to be as long as any file could
// be, and a read past its end is short, as from a file that shrank. Like a file it is never read
// past FileSource::kMaxBytes, so a stream that goes on for ever costs no more than a file would. A
// failing read throws EFOpenError(FormatMessage(kCannotOpenFile, name)). The descriptor stays the
// caller's.
class StreamSource : public ByteSource {
 public:
  StreamSource(int descriptor, std::string name);
  // With a bound of its own, for the tests to reach it with little data.
  StreamSource(int descriptor, std::string name, std::uint64_t bound);

  std::uint64_t Size() const override { return ended_ ? kept_ : kUnknownLength; }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) override;

  // How many bytes have been read from the stream so far.
  std::uint64_t BytesRead() const { return kept_; }

 private:
  // Large enough for any picture, small enough that adding a picture's offsets to it cannot wrap.
  static constexpr std::uint64_t kUnknownLength = std::uint64_t{1} << 62;

  // Reads on until the stream holds end bytes, it ends or the bound is reached.
  void ReadUpTo(std::uint64_t end);

  int descriptor_;
  std::string name_;
  std::uint64_t bound_;
  // What was read, in blocks of one size, so that growing never copies what is kept.
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::uint64_t kept_ = 0;
  bool ended_ = false;
};

}  // namespace flipstrip
