#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bmp/bmp_layout.h"
#include "platform/byte_source.h"
#include "platform/decode_options.h"

namespace flipstrip::bmp {

// A stretch of one stored row: its bytes, and the pixels of the bitmap they become.
struct RowPiece {
  const std::uint8_t* bytes;
  std::int32_t y;      // the bitmap row
  std::int32_t x;      // the first pixel
  std::int32_t width;  // pixels
};

// Reads the uncompressed rows in the order they are stored, a buffer of several rows at a time, so
// that no copy of the whole file is ever held. A row longer than the buffer comes in pieces, each a
// whole number of bytes. A file that turns out shorter than its size said is refused as cut. Bytes
// already in memory are handed out in place, without the copy.
class StoredRows {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{256} << 10;

  StoredRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options);

  // The next piece in file order; false after the last one.
  bool Next(RowPiece& piece);

 private:
  void ReadRows();
  void ReadPiece();
  // Makes the count bytes from offset available at bytes_.
  void Read(std::uint64_t offset, std::size_t count);

  ByteSource& source_;
  const BmpLayout& layout_;
  const DecodeOptions& options_;
  std::vector<std::uint8_t> buffer_;  // empty for a source in memory
  const std::uint8_t* bytes_ = nullptr;  // the rows read last
  std::int32_t rowsPerBuffer_ = 0;     // 0 when a row is longer than the buffer
  std::int32_t piecePixels_ = 0;       // pixels per piece of such a row, a multiple of 8
  std::int32_t nextStored_ = 0;        // the next stored row to hand out
  std::int32_t bufferedEnd_ = 0;       // stored rows before this one are in the buffer
  std::int32_t bufferedFirst_ = 0;     // the first of them
  std::int32_t pieceX_ = 0;            // within a row in pieces: the next pixel
};

// Hands decodeRow each stored row's bytes (or a piece of it) and the bitmap pixels they become.
// decodeRow(source, destination, width) writes all width pixels.
template <typename DecodeRow>
void ForEachStoredRow(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, TBitmap& out,
                      DecodeRow&& decodeRow) {
  StoredRows rows(source, layout, options);
  RowPiece piece;
  while (rows.Next(piece)) decodeRow(piece.bytes, out.ScanLine(piece.y) + piece.x, piece.width);
}

}  // namespace flipstrip::bmp
