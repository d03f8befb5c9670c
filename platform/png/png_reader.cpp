#include "platform/png/png_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <vector>

#include "platform/exceptions.h"
#include "platform/pixel_stores.h"
#include "platform/png/png_decoder.h"
#include "platform/png/png_pixels.h"

namespace flipstrip {

namespace {

constexpr std::array<std::uint8_t, png::kSignatureBytes> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Often enough for a progress bar to move smoothly, rarely enough to cost nothing.
constexpr std::uint64_t kRowsPerReport = 32;

// Where an Adam7 pass's pixels lie: from column x of row y, every dx-th column of every dy-th row.
struct Pass {
  std::uint32_t x, y, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7 = {
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

// How many of size positions a pass takes, from start on every step-th.
constexpr std::uint32_t Count(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

// A pass without columns or without rows has no data in the file at all.
bool IsEmpty(const Pass& pass, const png::Header& header) {
  return Count(header.width, pass.x, pass.dx) == 0 || Count(header.height, pass.y, pass.dy) == 0;
}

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

Rows DecodeRows(png::Decoder& decoder, const png::Header& header, const png::RowConverter& converter,
                const DecodeOptions& options, TBitmap& out) {
  std::vector<std::uint8_t> stored(header.rowBytes);
  bool opaque = true;
  if (!header.interlaced) {
    for (std::uint32_t y = 0; y < header.height; ++y) {
      if (y % kRowsPerReport == 0) ReportProgress(options, y, header.height);
      decoder.ReadRow(stored.data());
      // Not short-circuited: every row is converted.
      opaque &= converter.Convert(stored.data(), header.width, out.ScanLine(std::int32_t(y)));
    }
    return {header.height, opaque};
  }

  std::uint64_t total = 0;
  for (const Pass& pass : kAdam7)
    if (!IsEmpty(pass, header)) total += Count(header.height, pass.y, pass.dy);
  std::vector<TPixel> passRow(header.width);
  std::uint64_t done = 0;
  for (const Pass& pass : kAdam7) {
    if (IsEmpty(pass, header)) continue;
    const std::uint32_t columns = Count(header.width, pass.x, pass.dx);
    for (std::uint32_t y = pass.y; y < header.height; y += pass.dy, ++done) {
      if (done % kRowsPerReport == 0) ReportProgress(options, done, total);
      decoder.ReadRow(stored.data());
      opaque &= converter.Convert(stored.data(), columns, passRow.data());
      TPixel* row = out.ScanLine(std::int32_t(y)) + pass.x;
      for (std::uint32_t i = 0; i < columns; ++i) row[std::size_t(i) * pass.dx] = passRow[i];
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
    const bool streams = Streams(header);
    const png::RowConverter converter(header.format, decoder.Colours(), streams);
    try {
      out.ResizeUninitialized(std::int32_t(header.width), std::int32_t(header.height));
    } catch (const EOutOfResources&) {
      Refuse(Refusal::kPictureTooLarge);
    }
    decoder.StartRows();
    const Rows rows = [&] {
#if FLIPSTRIP_X86_64
      if (streams) {
        const StreamingFence fence;
        return DecodeRows(decoder, header, converter, options, out);
      }
#endif
      return DecodeRows(decoder, header, converter, options, out);
    }();
    // Only once IEND is read is the file known to be whole.
    decoder.Finish();
    out.SetOpaque(rows.opaque);
    ReportProgress(options, rows.stored, rows.stored);
  } catch (const std::bad_alloc&) {
    // Our own row buffers, for a picture the system has no room left for.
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
