#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/byte_source.h"
#include "platform/png/png_chunks.h"
#include "platform/png/png_pixels.h"

// A PNG file's chunks read in order: the header and the colour chunks, the image data inflated in
// one piece, then the rest up to IEND. Every failure is a refusal with one of the PNG reasons, the
// one a reader that inflates and checks the file as it goes would meet first.
namespace flipstrip::png {

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  SampleFormat format;
  bool interlaced = false;
};

// One of the pictures the image data holds one after another: the whole picture, or one Adam7
// pass, whose pixels lie from column x of row y on every dx-th column of every dy-th row. Each of
// its rows is stored as a filter byte and then rowBytes bytes.
struct SubImage {
  std::uint32_t x, y, dx, dy;
  std::uint32_t columns, rows;
  std::size_t rowBytes;
};

// The sub-images the image data holds, in order: a pass without columns or rows has no data.
std::vector<SubImage> SubImagesOf(const Header& header);
// The image data's size once inflated.
std::uint64_t InflatedBytes(std::span<const SubImage> images);
// Bytes per whole pixel, at least 1: how far back a filter looks.
std::size_t FilterDistance(SampleFormat format);

class Decoder {
 public:
  // Reads from source past the signature, which the caller has checked.
  explicit Decoder(ByteSource& source);

  // The header and the chunks up to the image data. Only PLTE and tRNS are looked at; every other
  // ancillary chunk is skipped unread.
  Header ReadHeader();
  const ColourChunks& Colours() const { return colours_; }

  // Reads the image data and inflates it into inflated, whose size must be exactly what images
  // inflate to, as the file stores it (filter bytes and all). Up to a bound the compressed data is
  // gathered and inflated in one call; past it (valid, but larger than deflate ever makes it), and
  // for the largest pictures, whose one call would keep a cancel waiting, it is inflated as it is
  // read.
  // Calls pieceRead after each piece of image data inflated as it is read, so that a caller can
  // report progress and be cancelled there.
  void ReadImageData(std::span<std::uint8_t> inflated, std::span<const SubImage> images,
                     const std::function<void()>& pieceRead = {});
  // Reads the rest of the file, up to and including IEND.
  void Finish();

 private:
  class Inflater;

  void ReadPalette();
  void ReadTransparency();

  ChunkReader reader_;
  ChunkHeader chunk_;  // the chunk being read
  Header header_;
  ColourChunks colours_;
  bool hasHeader_ = false;
  bool hasPalette_ = false;
  bool hasTransparency_ = false;
};

}  // namespace flipstrip::png
