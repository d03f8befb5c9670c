/*
 * Copies bytes from an in-memory buffer at an offset, fewer when the end is reached.
 */
#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace flipstrip {

std::size_t MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) {
  // This keeps the subtraction below from underflowing.
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(destination.size(), bytes_.size() - offset);
  std::memcpy(destination.data(), bytes_.data() + offset, count);
  return count;
}

}  // namespace flipstrip
