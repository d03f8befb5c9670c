#include "platform/pixel_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

// The size of a transparent huge page on x86-64 and arm64; a buffer of at least one is mapped.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }

// Maps bytes (a multiple of kHugePageBytes) at an address aligned to kHugePageBytes, so that every
// page of it can be a huge one: maps one huge page more and gives back the unaligned ends.
void* MapAligned(std::size_t bytes) {
  const std::size_t mapped = bytes + kHugePageBytes;
  void* start = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = RoundUp(address, kHugePageBytes);
  if (aligned > address) ::munmap(start, aligned - address);
  const std::uintptr_t end = address + mapped;
  if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  // Only advice: where huge pages are off, the buffer works with small ones.
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t pixels) {
  if (pixels == 0) return;
  const std::size_t bytes = pixels * sizeof(TPixel);
  if (bytes >= kHugePageBytes) {
    const std::size_t mapped = RoundUp(bytes, kHugePageBytes);
    pixels_ = static_cast<TPixel*>(MapAligned(mapped));
    mappedBytes_ = mapped;
  } else {
    pixels_ = new (std::nothrow) TPixel[pixels];
  }
  if (!pixels_) throw EOutOfResources(messages::kOutOfResources);
  capacity_ = pixels;
}

PixelBuffer::~PixelBuffer() {
  if (mappedBytes_ != 0)
    ::munmap(pixels_, mappedBytes_);
  else
    delete[] pixels_;
}

}  // namespace flipstrip
