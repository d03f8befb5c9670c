#include "platform/file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/bitmap.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

const std::uint64_t FileSource::kMaxBytes = TBitmap::kMaxBytes + (std::uint64_t{64} << 20);

namespace {

[[noreturn]] void CannotOpen(const std::string& path) {
  throw EFOpenError(FormatMessage(messages::kCannotOpenFile, path));
}

}  // namespace

FileSource::FileSource(const std::string& path) : path_(path) {
  // Non-blocking, so that opening a pipe does not wait for a writer; the descriptor is refused below
  // unless it is a regular file, for which the flag changes nothing.
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor_ < 0) CannotOpen(path);
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor_);
    CannotOpen(path);
  }
  size_ = std::uint64_t(status.st_size);
}

FileSource::~FileSource() { ::close(descriptor_); }

std::size_t FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) {
  const std::uint64_t readable = std::min(size_, kMaxBytes);
  if (offset >= readable) return 0;
  const std::size_t wanted = std::min<std::uint64_t>(destination.size(), readable - offset);
  std::size_t done = 0;
  while (done < wanted) {
    const ssize_t got = ::pread(descriptor_, destination.data() + done, wanted - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) CannotOpen(path_);
    if (got == 0) break;  // the file shrank since it was opened
    done += std::size_t(got);
  }
  bytesRead_ += done;
  return done;
}

}  // namespace flipstrip
