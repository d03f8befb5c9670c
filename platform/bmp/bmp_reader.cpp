#include "platform/bmp/bmp_reader.h"

#include <algorithm>
#include <array>

#include "platform/bmp/bmp_layout.h"
#include "platform/bmp/bmp_palette.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/exceptions.h"

namespace flipstrip {

namespace {

// The file's first bytes, where all its headers and its palette lie.
struct Head {
  std::array<std::uint8_t, bmp::kMaxHeadBytes> bytes{};
  std::size_t size = 0;
  std::uint64_t fileSize = 0;

  std::span<const std::uint8_t> Bytes() const { return std::span(bytes.data(), size); }
};

Head ReadHead(ByteSource& source) {
  Head head;
  const auto wanted = std::size_t(std::min<std::uint64_t>(source.Size(), head.bytes.size()));
  head.size = source.ReadAt(0, std::span(head.bytes.data(), wanted));
  // A file that shrank since it was opened is as long as what could be read of it.
  head.fileSize = head.size < wanted ? head.size : source.Size();
  return head;
}

}  // namespace

PictureSize ReadBmpSize(ByteSource& source) {
  const Head head = ReadHead(source);
  const bmp::BmpLayout layout = bmp::ReadBmpLayout(head.Bytes(), head.fileSize);
  return PictureSize{layout.width, layout.height};
}

void DecodeBmp(ByteSource& source, TBitmap& out, const DecodeOptions& options) {
  const Head headRead = ReadHead(source);
  const std::span<const std::uint8_t> head = headRead.Bytes();
  const bmp::BmpLayout layout = bmp::ReadBmpLayout(head, headRead.fileSize);
  // A run-length stream can describe a large image in a few bytes (one end-of-bitmap code leaves
  // every pixel undefined), so no ratio to the file's length bounds it: the caller's budget does.
  RefuseIfTooLarge(std::uint64_t(layout.width), std::uint64_t(layout.height), options.maxPixels);
  out.ResizeUninitialized(layout.width, layout.height);
  switch (layout.encoding) {
    case bmp::PixelEncoding::kIndexed:
      bmp::DecodeIndexedRows(source, layout, options, bmp::ReadPalette(head, layout), out);
      break;
    case bmp::PixelEncoding::kBgr24:
      bmp::DecodeBgr24Rows(source, layout, options, out);
      break;
    case bmp::PixelEncoding::kBitFields:
      bmp::DecodeBitFieldRows(source, layout, options, out);
      break;
    case bmp::PixelEncoding::kRle4:
    case bmp::PixelEncoding::kRle8:
    case bmp::PixelEncoding::kRle24:
      bmp::DecodeRle(source, layout, options, bmp::ReadPalette(head, layout), out);
      break;
  }
  out.SetOpaque(true);
}

void DecodeBmp(std::span<const std::uint8_t> file, TBitmap& out, const DecodeOptions& options) {
  MemorySource source(file);
  DecodeBmp(source, out, options);
}

}  // namespace flipstrip
