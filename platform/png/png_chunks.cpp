/*
 * Reads a PNG's chunks after the signature through a read-ahead block. Next passes over what is
 * left of the current chunk, reads the 8-byte length and type, and starts the CRC over the type
 * bytes. Read then takes data from the block, or for large requests straight from the source,
 * adding it to the CRC; ChecksumMatches reads the rest and compares the stored CRC, while Skip
 * moves past both unread. offset_ is the source position just past the block, so the read position
 * is offset_ minus the block's unread bytes.
 */
#include "platform/png/png_chunks.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/exceptions.h"

namespace flipstrip::png {

namespace {

// Chunk headers and small chunks come from a block read ahead; image data larger than a block
// goes straight to where it is wanted, in requests no larger, so that no read is the whole file.
constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

std::uint32_t BigEndian32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

bool IsLetter(std::uint8_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

}  // namespace

ChunkReader::ChunkReader(ByteSource& source) : source_(source), offset_(kSignatureBytes) {}

bool ChunkReader::Refill() {
  if (!block_) {
    // No larger than the file: a small strip should not pay for a block it never fills.
    const std::uint64_t left = source_.Size() > offset_ ? source_.Size() - offset_ : 0;
    // At least 64 bytes even near the end: 10 bytes left gives 64, 1 MiB left gives 64 KiB.
    capacity_ = std::size_t(std::clamp<std::uint64_t>(left, 64, kBlockBytes));
    block_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
  }
  const std::size_t got = source_.ReadAt(offset_, std::span(block_.get(), capacity_));
  offset_ += got;
  begin_ = 0;
  end_ = got;
  return got > 0;
}

void ChunkReader::ReadBytes(std::uint8_t* to, std::size_t length) {
  while (length > 0) {
    if (begin_ == end_) {
      // Only with the block empty, so bytes stay in file order; 200 KiB goes as three direct 64
      // KiB reads, then 8 KiB through the block.
      if (length >= kBlockBytes) {
        const std::size_t got = source_.ReadAt(offset_, std::span(to, kBlockBytes));
        if (got == 0) Refuse(Refusal::kPngCut);
        offset_ += got;
        to += got;
        length -= got;
        continue;
      }
      if (!Refill()) Refuse(Refusal::kPngCut);
    }
    const std::size_t count = std::min(length, end_ - begin_);
    std::memcpy(to, block_.get() + begin_, count);
    begin_ += count;
    to += count;
    length -= count;
  }
}

ChunkHeader ChunkReader::Next() {
  Skip();
  std::uint8_t bytes[8];
  ReadBytes(bytes, sizeof bytes);
  ChunkHeader header{BigEndian32(bytes), BigEndian32(bytes + 4), false};
  // A malformed header leaves nothing to skip, so the next Next reads straight on.
  header.wellFormed = header.length < 0x80000000u && std::all_of(bytes + 4, bytes + 8, IsLetter);
  left_ = header.wellFormed ? header.length : 0;
  checksumRead_ = !header.wellFormed;
  // The CRC covers the type and data, never the length.
  crc_ = std::uint32_t(libdeflate_crc32(0, bytes + 4, 4));
  return header;
}

void ChunkReader::Read(std::uint8_t* to, std::size_t length) {
  ReadBytes(to, length);
  crc_ = std::uint32_t(libdeflate_crc32(crc_, to, length));
  left_ -= std::uint32_t(length);
}

std::uint64_t ChunkReader::FileLeft() const {
  // With offset_ 1000 and 24 bytes unread in the block, reading stands at 976.
  const std::uint64_t position = offset_ - (end_ - begin_);
  return source_.Size() > position ? source_.Size() - position : 0;
}

bool ChunkReader::ChecksumMatches() {
  std::uint8_t piece[4096];
  while (left_ > 0) Read(piece, std::min<std::size_t>(left_, sizeof piece));
  std::uint8_t stored[4];
  ReadBytes(stored, sizeof stored);
  checksumRead_ = true;
  return BigEndian32(stored) == crc_;
}

void ChunkReader::Skip() {
  if (checksumRead_) return;
  std::uint64_t skipped = std::uint64_t{left_} + 4;
  const std::size_t inBlock = std::size_t(std::min<std::uint64_t>(skipped, end_ - begin_));
  begin_ += inBlock;
  // The part past the block only moves offset_; the block is then empty, so the next Refill reads
  // from there.
  offset_ += skipped - inBlock;
  left_ = 0;
  checksumRead_ = true;
}

}  // namespace flipstrip::png
