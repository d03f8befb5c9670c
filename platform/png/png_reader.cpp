#include "platform/png/png_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <numeric>
#include <span>
#include <vector>

#include "platform/exceptions.h"
#include "platform/pixel_stores.h"
#include "platform/png/png_decoder.h"
#include "platform/png/png_pixels.h"
#include "platform/png/png_unfilter.h"

namespace flipstrip {

namespace {

constexpr std::array<std::uint8_t, png::kSignatureBytes> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Often enough for a progress bar to move smoothly, rarely enough to cost nothing.
constexpr std::uint64_t kRowsPerReport = 32;

void CheckSignature(ByteSource& source) {
  std::array<std::uint8_t, kSignature.size()> start{};
  const std::size_t got = source.ReadAt(0, start);
  if (got == 0 || !std::equal(start.begin(), start.begin() + std::ptrdiff_t(got), kSignature.begin()))
    Refuse(Refusal::kNoSignature);
  if (got < kSignature.size()) Refuse(Refusal::kPngCut);
}

// Whether the pixels of a picture go out with streaming stores: only rows written in place can.
bool Streams(const png::Header& header) { return !header.interlaced && StreamsPixels(header.width, header.height); }

// What decoding the rows found.
struct Rows {
  std::uint64_t stored;  // how many rows the file stores
  bool opaque;           // whether every pixel is opaque
};

// Unfilters and converts the inflated rows, each sub-image's in turn, a row at a time through two
// row buffers; for a progressive picture inflated into the bitmap's own buffer, each row's pixels
// land only where the rows before it were stored.
Rows DecodeRows(std::span<const std::uint8_t> inflated, std::span<const png::SubImage> images,
                const png::Header& header, const png::RowConverter& converter, const DecodeOptions& options,
                TBitmap& out) {
  std::uint64_t total = 0;
  for (const png::SubImage& image : images) total += image.rows;
  const png::Unfilter unfilter(png::FilterDistance(header.format));
  std::size_t rowBytes = 0;  // the whole picture's, or the widest pass's
  for (const png::SubImage& image : images) rowBytes = std::max(rowBytes, image.rowBytes);
  std::vector<std::uint8_t> prior(rowBytes), current(rowBytes);
  std::vector<TPixel> passRow(header.interlaced ? header.width : 0);
  const std::uint8_t* stored = inflated.data();
  bool opaque = true;
  std::uint64_t done = 0;
  for (const png::SubImage& image : images) {
    std::fill_n(prior.begin(), image.rowBytes, 0);
    for (std::uint32_t y = image.y; y < header.height; y += image.dy, ++done) {
      if (done % kRowsPerReport == 0 && done > 0) ReportProgress(options, done, total);
      if (!unfilter.Row(stored[0], stored + 1, prior.data(), current.data(), image.rowBytes))
        Refuse(Refusal::kPngBadData);
      stored += image.rowBytes + 1;
      TPixel* row = out.ScanLine(std::int32_t(y)) + image.x;
      if (image.dx == 1) {
        // Not short-circuited: every row is converted.
        opaque &= converter.Convert(current.data(), image.columns, row);
      } else {
        opaque &= converter.Convert(current.data(), image.columns, passRow.data());
        for (std::uint32_t i = 0; i < image.columns; ++i) row[std::size_t(i) * image.dx] = passRow[i];
      }
      prior.swap(current);
    }
  }
  return {total, opaque};
}

}  // namespace

void DecodePng(ByteSource& source, TBitmap& out, const DecodeOptions& options) {
  CheckSignature(source);
  try {
    png::Decoder decoder(source);
    const png::Header header = decoder.ReadHeader();
    RefuseIfTooLarge(header.width, header.height, options.maxPixels);
    const std::vector<png::SubImage> images = png::SubImagesOf(header);
    const auto inflatedBytes = std::size_t(png::InflatedBytes(images));
    const bool streams = Streams(header);
    const png::RowConverter converter(header.format, decoder.Colours(), streams);
    // A progressive picture's stored rows go at the end of the bitmap's own buffer, which is made as
    // large as they are when they are larger than the picture (8-bit RGBA by a byte a row); an
    // interlaced one's passes land all over the picture, so they have a buffer of their own.
    std::vector<std::uint8_t> passes;
    try {
      out.ResizeUninitialized(std::int32_t(header.width), std::int32_t(header.height),
                              header.interlaced ? 0 : (inflatedBytes + sizeof(TPixel) - 1) / sizeof(TPixel));
      if (header.interlaced) passes.resize(inflatedBytes);
    } catch (const EOutOfResources&) {
      Refuse(Refusal::kPictureTooLarge);
    }
    const std::span<std::uint8_t> inflated =
        header.interlaced
            ? std::span(passes)
            : std::span(reinterpret_cast<std::uint8_t*>(out.ScanLine(0)) + out.Capacity() * sizeof(TPixel) - inflatedBytes,
                        inflatedBytes);
    const std::uint64_t totalRows = std::accumulate(images.begin(), images.end(), std::uint64_t{0},
                                                    [](std::uint64_t sum, const png::SubImage& image) { return sum + image.rows; });
    ReportProgress(options, 0, totalRows);
    decoder.ReadImageData(inflated, images, [&] { ReportProgress(options, 0, totalRows); });
    const Rows rows = [&] {
#if FLIPSTRIP_X86_64
      if (streams) {
        const StreamingFence fence;
        return DecodeRows(inflated, images, header, converter, options, out);
      }
#endif
      return DecodeRows(inflated, images, header, converter, options, out);
    }();
    // Only once IEND is read is the file known to be whole.
    decoder.Finish();
    out.SetOpaque(rows.opaque);
    ReportProgress(options, rows.stored, rows.stored);
  } catch (const std::bad_alloc&) {
    // Our own buffers, for a picture the system has no room left for.
    Refuse(Refusal::kPictureTooLarge);
  }
}

PictureSize ReadPngSize(ByteSource& source) {
  CheckSignature(source);
  png::Decoder decoder(source);
  const png::Header header = decoder.ReadHeader();
  // A width or height past the 32-bit range is far past every bound; shown as it could be told.
  const auto clamped = [](std::uint32_t value) { return std::int32_t(std::min<std::uint32_t>(value, INT32_MAX)); };
  return PictureSize{clamped(header.width), clamped(header.height)};
}

void DecodePng(std::span<const std::uint8_t> file, TBitmap& out, const DecodeOptions& options) {
  MemorySource source(file);
  DecodePng(source, out, options);
}

}  // namespace flipstrip
