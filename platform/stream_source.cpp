/*
 * Reads a stream that cannot seek, lazily, into a list of fixed 1 MiB blocks and serves positioned
 * reads from them. ReadAt has ReadUpTo read on until the stream covers the end of the asked range
 * (never past the bound), then copies from the kept blocks. Bytes already kept are never read
 * again, so asking twice for the first bytes costs one read.
 */
#include "platform/stream_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/exceptions.h"
#include "platform/file_source.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

constexpr std::uint64_t kBlockBytes = std::uint64_t{1} << 20;

}  // namespace

StreamSource::StreamSource(int descriptor, std::string name) : StreamSource(descriptor, std::move(name), FileSource::kMaxBytes) {}

StreamSource::StreamSource(int descriptor, std::string name, std::uint64_t bound)
    : descriptor_(descriptor), name_(std::move(name)), bound_(bound) {}

void StreamSource::ReadUpTo(std::uint64_t end) {
  end = std::min(end, bound_);
  while (!ended_ && kept_ < end) {
    // A new block is allocated exactly when kept_ reaches a multiple of kBlockBytes, so the last
    // block always has room from within to its end.
    const std::uint64_t within = kept_ % kBlockBytes;
    if (within == 0) blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes));
    // Never more than asked for, so that nothing past the bound or the reader's need is taken.
    const std::size_t wanted = std::size_t(std::min(kBlockBytes - within, end - kept_));
    const ssize_t got = ::read(descriptor_, blocks_.back().get() + within, wanted);
    // A read cut short by a signal is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EFOpenError(FormatMessage(messages::kCannotOpenFile, name_));
    // A read of 0 bytes means the stream has ended; kept_ then stays as it is and Size reports it.
    if (got == 0) ended_ = true;
    kept_ += std::uint64_t(got);
  }
}

std::size_t StreamSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) {
  ReadUpTo(offset + destination.size());
  // Past the end of a stream that has ended, or past the bound: a short read of 0 bytes.
  if (offset >= kept_) return 0;
  const std::size_t count = std::size_t(std::min<std::uint64_t>(destination.size(), kept_ - offset));
  for (std::size_t done = 0; done < count;) {
    const std::uint64_t at = offset + done;
    // A copy that crosses a block's end is split: for example, 10 bytes at offset 1,048,570 come
    // as 6 bytes from block 0, then 4 from block 1.
    const std::size_t part = std::size_t(std::min<std::uint64_t>(count - done, kBlockBytes - at % kBlockBytes));
    std::memcpy(destination.data() + done, blocks_[at / kBlockBytes].get() + at % kBlockBytes, part);
    done += part;
  }
  return count;
}

}  // namespace flipstrip
