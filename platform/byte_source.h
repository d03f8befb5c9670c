#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace flipstrip {

// Where a picture reader's bytes come from: an open file, or bytes already in memory. A reader asks
// for the parts it needs, in the order it needs them, so a file is read no further than its
// headers say the picture reaches.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // How many bytes there are to read.
  virtual std::uint64_t Size() const = 0;

  // Copies the bytes from offset into destination and returns how many it copied: fewer than asked
  // only where the source ends, which for a file may be earlier than Size() said if it shrank since.
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) = 0;

  // All Size() bytes, when they are in memory already, for a reader to use in place rather than
  // copy; nullptr for a file.
  virtual const std::uint8_t* InPlace() const { return nullptr; }
};

// Bytes in memory, which the caller keeps alive.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> destination) override;
  const std::uint8_t* InPlace() const override { return bytes_.data(); }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace flipstrip
