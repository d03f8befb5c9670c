/*
 * Hands out the uncompressed pixel rows in file order. Rows come either several whole rows per
 * read or, when one row exceeds the buffer, in byte-aligned pieces. The constructor picks the
 * mode. Next maps each stored row to its bitmap row and loads data through ReadRows or ReadPiece.
 * Both of those go through Read, which points bytes_ into an in-memory source or fills buffer_.
 */
#include "platform/bmp/bmp_stored_rows.h"

#include <algorithm>

#include "platform/exceptions.h"

namespace flipstrip::bmp {

StoredRows::StoredRows(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options)
    : source_(source), layout_(layout), options_(options) {
  if (layout.rowStride <= kBufferBytes) {
    // For example, a 1000-byte stride gives 262 rows per buffer, capped at the picture's height.
    rowsPerBuffer_ = std::int32_t(std::min<std::uint64_t>(kBufferBytes / layout.rowStride, std::uint64_t(layout.height)));
  } else {
    // Pieces start on a byte at every bit count: a multiple of 8 pixels is a whole number of bytes.
    piecePixels_ = std::int32_t(kBufferBytes * 8 / std::size_t(layout.bitsPerPixel) / 8 * 8);
  }
  // The buffer holds one batch of whole rows or one piece, whose bytes never exceed kBufferBytes.
  if (!source.InPlace())
    buffer_.resize(rowsPerBuffer_ > 0 ? std::size_t(rowsPerBuffer_) * std::size_t(layout.rowStride) : kBufferBytes);
}

bool StoredRows::Next(RowPiece& piece) {
  if (nextStored_ == layout_.height) return false;
  // Unless topDown, stored row 0 is the bitmap's bottom row: with height 100 it becomes y 99.
  const std::int32_t y = layout_.topDown ? nextStored_ : layout_.height - 1 - nextStored_;
  if (rowsPerBuffer_ > 0) {
    // Refills once every buffered row has been handed out; the first call finds both counters at
    // 0.
    if (nextStored_ == bufferedEnd_) ReadRows();
    piece = {bytes_ + std::size_t(nextStored_ - bufferedFirst_) * layout_.rowStride, y, 0, layout_.width};
    ++nextStored_;
    return true;
  }
  if (pieceX_ == 0) ReportProgress(options_, std::uint64_t(nextStored_), std::uint64_t(layout_.height));
  const std::int32_t width = std::min(piecePixels_, layout_.width - pieceX_);
  ReadPiece();
  piece = {bytes_, y, pieceX_, width};
  pieceX_ += width;
  if (pieceX_ == layout_.width) {
    pieceX_ = 0;
    ++nextStored_;
  }
  return true;
}

void StoredRows::ReadRows() {
  ReportProgress(options_, std::uint64_t(nextStored_), std::uint64_t(layout_.height));
  const std::int32_t count = std::min(rowsPerBuffer_, layout_.height - nextStored_);
  // Only the file's last row may lack its padding, so a batch holding it reads lastRowBytes for it
  // and never asks past the file's end.
  const bool holdsLastRow = nextStored_ + count == layout_.height;
  const std::uint64_t bytes = std::uint64_t(count - 1) * layout_.rowStride +
                              (holdsLastRow ? layout_.lastRowBytes : layout_.rowStride);
  Read(layout_.pixelOffset + std::uint64_t(nextStored_) * layout_.rowStride, std::size_t(bytes));
  bufferedFirst_ = nextStored_;
  bufferedEnd_ = nextStored_ + count;
}

void StoredRows::ReadPiece() {
  const std::uint64_t bits = std::uint64_t(layout_.bitsPerPixel);
  // Exact because pieces start at multiples of 8 pixels: pixel 16 at 4 bits is byte 8.
  const std::uint64_t firstByte = std::uint64_t(pieceX_) * bits / 8;
  const std::uint64_t endPixel = std::min<std::uint64_t>(std::uint64_t(pieceX_) + std::uint64_t(piecePixels_),
                                                         std::uint64_t(layout_.width));
  // Rounds up to take a partly used last byte, e.g. 3 pixels at 1 bit need 1 byte.
  const std::uint64_t endByte = (endPixel * bits + 7) / 8;
  Read(layout_.pixelOffset + std::uint64_t(nextStored_) * layout_.rowStride + firstByte,
       std::size_t(endByte - firstByte));
}

void StoredRows::Read(std::uint64_t offset, std::size_t count) {
  if (const std::uint8_t* memory = source_.InPlace()) {
    // Written so that offset plus count cannot overflow.
    if (offset > source_.Size() || count > source_.Size() - offset) Refuse(Refusal::kBmpRowsCut);
    bytes_ = memory + offset;
    return;
  }
  if (source_.ReadAt(offset, std::span(buffer_.data(), count)) < count) Refuse(Refusal::kBmpRowsCut);
  bytes_ = buffer_.data();
}

}  // namespace flipstrip::bmp
