#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace flipstrip {

// A stored pixel as straight 0xAARRGGBB: the colour as the picture has it and its alpha beside it,
// 0xFF opaque, so that a transparent export keeps every colour exactly. Drawing premultiplies it
// (see pixel_blend.h); so only an opaque bitmap's rows show as they are, as QImage::Format_RGB32,
// and a window shows any other drawn over a backdrop, black at least. Only a PNG's pictures, and
// what is copied or shrunk from them, hold pixels that are not opaque.
using TPixel = std::uint32_t;

// Uninitialised memory for a bitmap's pixels. Most of the cost of a fresh large bitmap is the first
// touch of each of its pages, so large buffers come straight from the system, aligned to and marked
// for huge pages, whose faults cost far less per byte; freeing one gives it back to the system at
// once. Small ones come from the heap.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  // Throws EOutOfResources when the system refuses.
  explicit PixelBuffer(std::size_t pixels);
  ~PixelBuffer();
  PixelBuffer(PixelBuffer&& other) noexcept { swap(other); }
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    PixelBuffer(std::move(other)).swap(*this);
    return *this;
  }

  TPixel* data() const { return pixels_; }
  std::size_t capacity() const { return capacity_; }  // in pixels

  void swap(PixelBuffer& other) noexcept {
    std::swap(pixels_, other.pixels_);
    std::swap(capacity_, other.capacity_);
    std::swap(mappedBytes_, other.mappedBytes_);
  }

 private:
  TPixel* pixels_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t mappedBytes_ = 0;  // 0 for a buffer from the heap
};

}  // namespace flipstrip
