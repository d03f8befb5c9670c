#include "platform/bmp/bmp_reader.h"

#include <vector>

#include "platform/bmp/bmp_layout.h"
#include "platform/bmp/bmp_palette.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/bmp/whole_file.h"

namespace flipstrip {

void DecodeBmp(std::span<const std::uint8_t> file, TBitmap& out) {
  const bmp::BmpLayout layout = bmp::ReadBmpLayout(file);
  // Stored rows are already known to be in the file. A run-length stream can describe a large
  // image in a few bytes (one end-of-bitmap code leaves every pixel undefined), so no ratio to the
  // file's length bounds it; its bound is the bitmap's own, TBitmap::kMaxBytes, the largest strip
  // we promise to open, which ResizeUninitialized checks before it allocates.
  out.ResizeUninitialized(layout.width, layout.height);
  switch (layout.encoding) {
    case bmp::PixelEncoding::kIndexed:
      return bmp::DecodeIndexedRows(file, layout, bmp::ReadPalette(file, layout), out);
    case bmp::PixelEncoding::kBgr24:
      return bmp::DecodeBgr24Rows(file, layout, out);
    case bmp::PixelEncoding::kBitFields:
      return bmp::DecodeBitFieldRows(file, layout, out);
    case bmp::PixelEncoding::kRle4:
    case bmp::PixelEncoding::kRle8:
    case bmp::PixelEncoding::kRle24:
      return bmp::DecodeRle(file, layout, bmp::ReadPalette(file, layout), out);
  }
}

void LoadBitmapFromFile(const std::string& path, TBitmap& target, TBitmap& scratch) {
  const std::vector<std::uint8_t> bytes = bmp::ReadWholeFile(path);
  DecodeBmp(bytes, scratch);
  // Scratch now keeps target's old pixels: the next load decodes into that buffer.
  target.SwapPixels(scratch);
}

}  // namespace flipstrip
