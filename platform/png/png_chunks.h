#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/byte_source.h"

// A PNG file's chunks in order, read from a ByteSource a block at a time, every checksum worked out
// with libdeflate's CRC-32. Knows the chunks' framing only; what they mean is the decoder's.
namespace flipstrip::png {

inline constexpr std::size_t kSignatureBytes = 8;

// A chunk's type as its four bytes read big-endian.
constexpr std::uint32_t ChunkType(const char (&name)[5]) {
  return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
         std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint8_t(name[3]);
}
inline constexpr std::uint32_t kIhdr = ChunkType("IHDR");
inline constexpr std::uint32_t kPlte = ChunkType("PLTE");
inline constexpr std::uint32_t kTrns = ChunkType("tRNS");
inline constexpr std::uint32_t kIdat = ChunkType("IDAT");
inline constexpr std::uint32_t kIend = ChunkType("IEND");

// A critical chunk (upper-case first letter) cannot be skipped by a reader that does not know it.
constexpr bool IsCritical(std::uint32_t type) { return (type & 0x20000000u) == 0; }

struct ChunkHeader {
  std::uint32_t length = 0;
  std::uint32_t type = 0;
  bool wellFormed = false;  // a length below 2^31 and a type of four ASCII letters
};

class ChunkReader {
 public:
  // Reads from source past the signature, which the caller has checked.
  explicit ChunkReader(ByteSource& source);

  // The next chunk's header, past whatever of the current chunk is left. Refuses (kPngCut) when
  // the file ends inside it.
  ChunkHeader Next();
  // The next length bytes of the current chunk's data, counted into its checksum; refuses
  // (kPngCut) when the file ends first. length is at most what is left of the chunk.
  void Read(std::uint8_t* to, std::size_t length);
  // What is left of the current chunk's data.
  std::uint32_t Left() const { return left_; }
  // How many of the source's bytes, by its size, lie past what has been read.
  std::uint64_t FileLeft() const;
  // Reads the rest of the current chunk's data and its checksum: true when it matches.
  bool ChecksumMatches();
  // Passes over the rest of the current chunk's data and its checksum, unread.
  void Skip();

 private:
  void ReadBytes(std::uint8_t* to, std::size_t length);
  bool Refill();

  ByteSource& source_;
  std::uint64_t offset_;  // of the first byte past the block
  std::unique_ptr<std::uint8_t[]> block_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0, end_ = 0;
  std::uint32_t left_ = 0;  // of the current chunk's data
  bool checksumRead_ = true;
  std::uint32_t crc_ = 0;
};

}  // namespace flipstrip::png
