/*
 * Collects bytes little-endian for building test files: U32 splits into two U16 writes and each
 * U16 into two U8 writes, so 0x12345678 is appended as 78 56 34 12. Size reports the count so far;
 * Take moves the buffer out.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace flipstrip::testing {

// Builds a file's bytes in little-endian order, the order of every BMP field.
class ByteWriter {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) {
    U8(std::uint8_t(value));
    U8(std::uint8_t(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(std::uint16_t(value));
    U16(std::uint16_t(value >> 16));
  }
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void Bytes(const std::vector<std::uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace flipstrip::testing
