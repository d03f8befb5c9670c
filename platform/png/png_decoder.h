#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/byte_source.h"
#include "platform/png/png_pixels.h"

// libpng behind a small interface of our own. libpng reads the file through the ByteSource, checks
// every checksum, inflates and unfilters; it never sees the bitmap, and its errors never leave here
// as anything but a refusal with one of the PNG reasons.
namespace flipstrip::png {

inline constexpr std::size_t kSignatureBytes = 8;

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  SampleFormat format;
  bool interlaced = false;
  std::size_t rowBytes = 0;  // a stored row of the full width, unfiltered
};

class Decoder {
 public:
  // Reads from source past the signature, which the caller has checked.
  explicit Decoder(ByteSource& source);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // The header and the chunks up to the image data. Only PLTE and tRNS are looked at; every other
  // ancillary chunk is skipped unread, so none can make libpng allocate anything.
  Header ReadHeader();
  ColourChunks Colours() const;

  // Rows come in file order: for an interlaced picture, each pass's rows in turn, each holding only
  // that pass's pixels. row must have room for Header::rowBytes.
  void StartRows();
  void ReadRow(std::uint8_t* row);
  // Reads the rest of the file, up to and including IEND.
  void Finish();

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

}  // namespace flipstrip::png
