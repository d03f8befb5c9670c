#include "platform/png/png_decoder.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "platform/exceptions.h"

namespace flipstrip::png {

namespace {

// Image data is read and gathered in pieces of this size at most.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;
// The most image data inflated in one call, which nothing can interrupt: a larger picture (the
// largest strips, past a 4096² sheet of 16-bit RGBA) inflates as it is read, so that a cancel is
// honoured at the reader's next report of progress.
constexpr std::size_t kLargestOneCallInflate = std::size_t{160} << 20;

constexpr std::uint8_t kLastFilter = 4;  // Paeth

// Where the Adam7 passes' pixels lie: from column x of row y, every dx-th column of every dy-th row.
struct Pass {
  std::uint32_t x, y, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7 = {
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

// How many of size positions a pass takes, from start on every step-th.
constexpr std::uint32_t Count(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
  return size > start ? (size - start + step - 1) / step : 0;
}

std::uint32_t BigEndian32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}
std::uint16_t BigEndian16(const std::uint8_t* at) { return std::uint16_t(at[0] << 8 | at[1]); }

int Channels(ColourType type) {
  switch (type) {
    case ColourType::kGrey:
    case ColourType::kPalette:
      return 1;
    case ColourType::kGreyAlpha:
      return 2;
    case ColourType::kRgb:
      return 3;
    case ColourType::kRgba:
      return 4;
  }
  return 0;
}

// The header's fields as a decoder may take them: sizes of 1 to 2^31 - 1, and each colour type
// only at the bit depths it allows.
bool IsValid(std::uint32_t width, std::uint32_t height, int depth, int type, int compression, int filter,
             int interlace) {
  const auto within = [](std::uint32_t size) { return size > 0 && size < 0x80000000u; };
  if (!within(width) || !within(height) || compression != 0 || filter != 0 || interlace > 1) return false;
  switch (type) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// Whether the rows wholly inflated so far each start with a filter byte there is.
bool FilterBytesValid(std::span<const std::uint8_t> inflated, std::span<const SubImage> images) {
  std::size_t at = 0;
  for (const SubImage& image : images)
    for (std::uint32_t row = 0; row < image.rows; ++row, at += image.rowBytes + 1) {
      if (at + image.rowBytes + 1 > inflated.size()) return true;
      if (inflated[at] > kLastFilter) return false;
    }
  return true;
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

}  // namespace

std::vector<SubImage> SubImagesOf(const Header& header) {
  const std::uint64_t bits = std::uint64_t(Channels(header.format.colourType)) * std::uint64_t(header.format.bitDepth);
  const auto rowBytes = [bits](std::uint32_t columns) { return std::size_t((columns * bits + 7) / 8); };
  if (!header.interlaced) return {{0, 0, 1, 1, header.width, header.height, rowBytes(header.width)}};
  std::vector<SubImage> images;
  for (const Pass& pass : kAdam7) {
    const std::uint32_t columns = Count(header.width, pass.x, pass.dx), rows = Count(header.height, pass.y, pass.dy);
    if (columns > 0 && rows > 0) images.push_back({pass.x, pass.y, pass.dx, pass.dy, columns, rows, rowBytes(columns)});
  }
  return images;
}

std::uint64_t InflatedBytes(std::span<const SubImage> images) {
  std::uint64_t bytes = 0;
  for (const SubImage& image : images) bytes += std::uint64_t(image.rows) * (image.rowBytes + 1);
  return bytes;
}

std::size_t FilterDistance(SampleFormat format) {
  return std::max<std::size_t>(1, std::size_t(Channels(format.colourType) * format.bitDepth / 8));
}

// zlib's inflate over the image data as it comes: the path for data larger than one call should
// take, and the check of how far data that ends in a failure had got.
class Decoder::Inflater {
 public:
  enum class Status { kMore, kComplete, kBroken };

  explicit Inflater(std::span<std::uint8_t> out) : size_(out.size()) {
    if (inflateInit(&stream_) != Z_OK) Refuse(Refusal::kPictureTooLarge);
    stream_.next_out = out.data();
    stream_.avail_out = uInt(out.size());  // the bitmap's bound keeps it far below 4 GiB
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Inflates the next bytes of the image data; endsChunk when no more of their chunk follow.
  // Bytes past the stream's end in the chunk it ends in break it, those in later chunks do not.
  // Output past the picture breaks it too, but only once the stream ends or fails: until then a
  // failure further on in the file comes first.
  Status Feed(const std::uint8_t* data, std::size_t length, bool endsChunk) {
    if (status_ != Status::kMore) return status_;
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = uInt(length);
    while (status_ == Status::kMore && stream_.avail_in > 0) {
      if (stream_.avail_out == 0) {
        overflowed_ = true;
        stream_.next_out = overflow_.data();
        stream_.avail_out = uInt(overflow_.size());
      }
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_STREAM_END)
        status_ = overflowed_ || stream_.avail_in > 0 || !endsChunk || stream_.avail_out > 0 ? Status::kBroken
                                                                                             : Status::kComplete;
      else if (result != Z_OK)
        status_ = Status::kBroken;
    }
    return status_;
  }

  Status Current() const { return status_; }
  // How much of the picture's data has been inflated.
  std::size_t Produced() const { return std::min(std::size_t(stream_.total_out), size_); }

 private:
  z_stream stream_{};
  std::size_t size_;
  Status status_ = Status::kMore;
  bool overflowed_ = false;
  std::array<std::uint8_t, 4096> overflow_;
};

Decoder::Decoder(ByteSource& source) : reader_(source) {}

Header Decoder::ReadHeader() {
  for (;;) {
    chunk_ = reader_.Next();
    if (!chunk_.wellFormed) Refuse(Refusal::kPngBadChunk);
    switch (chunk_.type) {
      case kIhdr: {
        // A second header is as broken as a malformed first one.
        if (hasHeader_ || chunk_.length != 13) Refuse(Refusal::kPngBadHeader);
        std::uint8_t fields[13];
        reader_.Read(fields, sizeof fields);
        if (!reader_.ChecksumMatches()) Refuse(Refusal::kPngBadChecksum);
        const std::uint32_t width = BigEndian32(fields), height = BigEndian32(fields + 4);
        if (!IsValid(width, height, fields[8], fields[9], fields[10], fields[11], fields[12]))
          Refuse(Refusal::kPngBadHeader);
        header_ = {width, height, {ColourType(fields[9]), fields[8]}, fields[12] == 1};
        hasHeader_ = true;
        break;
      }
      case kPlte:
        if (!hasHeader_) Refuse(Refusal::kPngBadChunk);
        ReadPalette();
        break;
      case kTrns:
        if (!hasHeader_) Refuse(Refusal::kPngBadChunk);
        ReadTransparency();
        break;
      case kIdat:
        if (!hasHeader_ || (header_.format.colourType == ColourType::kPalette && !hasPalette_))
          Refuse(Refusal::kPngBadChunk);
        return header_;
      case kIend:
        Refuse(Refusal::kPngBadChunk);  // no image data
      default:
        if (IsCritical(chunk_.type)) {
          if (!reader_.ChecksumMatches()) Refuse(Refusal::kPngBadChecksum);
          Refuse(Refusal::kPngBadChunk);
        }
        reader_.Skip();  // ancillary: neither its content nor its checksum changes what we show
    }
  }
}

void Decoder::ReadPalette() {
  if (hasPalette_) Refuse(Refusal::kPngBadChunk);
  hasPalette_ = true;
  const ColourType type = header_.format.colourType;
  const auto checked = [this] {
    if (!reader_.ChecksumMatches()) Refuse(Refusal::kPngBadChecksum);
  };
  // A grey picture has no use for a palette; a colour one only suggests one, and may do without it.
  if (type == ColourType::kGrey || type == ColourType::kGreyAlpha) return checked();
  if (chunk_.length > 3 * 256 || chunk_.length % 3 != 0) {
    checked();
    if (type == ColourType::kPalette) Refuse(Refusal::kPngBadChunk);
    return;
  }
  // Entries past what the bit depth can index are never used.
  const int most = type == ColourType::kPalette ? 1 << header_.format.bitDepth : 256;
  const int count = std::min(int(chunk_.length / 3), most);
  std::uint8_t entries[3 * 256];
  reader_.Read(entries, std::size_t(count) * 3);
  checked();
  if (count == 0) Refuse(Refusal::kPngBadChunk);
  for (int i = 0; i < count; ++i)
    colours_.palette[std::size_t(i)] = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
  colours_.paletteSize = count;
}

void Decoder::ReadTransparency() {
  // A tRNS that breaks its rules, comes twice or has a wrong checksum is dropped, not refused.
  const ColourType type = header_.format.colourType;
  const std::uint32_t length = chunk_.length;
  const bool fits = type == ColourType::kGrey      ? length == 2
                    : type == ColourType::kRgb     ? length == 6
                    : type == ColourType::kPalette ? hasPalette_ && length > 0 && length <= std::uint32_t(colours_.paletteSize)
                                                   : false;
  if (hasTransparency_ || !fits) return reader_.Skip();
  std::uint8_t bytes[256];
  reader_.Read(bytes, length);
  if (!reader_.ChecksumMatches()) return;
  hasTransparency_ = true;
  if (type == ColourType::kPalette) {
    colours_.alphaCount = int(length);
    std::copy_n(bytes, length, colours_.paletteAlpha.begin());
  } else if (type == ColourType::kGrey) {
    colours_.hasKey = true;
    colours_.keyGrey = BigEndian16(bytes);
  } else {
    colours_.hasKey = true;
    colours_.keyRed = BigEndian16(bytes);
    colours_.keyGreen = BigEndian16(bytes + 2);
    colours_.keyBlue = BigEndian16(bytes + 4);
  }
}

void Decoder::ReadImageData(std::span<std::uint8_t> inflated, std::span<const SubImage> images,
                            const std::function<void()>& pieceRead) {
  // The most a deflate stream of this much data is made of, by zlib's own count.
  const std::uint64_t bound = compressBound(uLong(inflated.size()));
  // The gathered data, grown as it arrives rather than as the chunks claim, and where each chunk ends.
  std::unique_ptr<std::uint8_t[]> gathered;
  std::size_t size = 0, capacity = 0;
  std::vector<std::size_t> chunkEnds;
  std::unique_ptr<Inflater> streaming;
  std::unique_ptr<std::uint8_t[]> piece;

  const auto feedGathered = [&](Inflater& inflater) {
    std::size_t at = 0;
    for (const std::size_t end : chunkEnds) {
      inflater.Feed(gathered.get() + at, end - at, true);
      at = end;
    }
    // A chunk whose checksum is wrong or cut off still ended its data.
    if (size > at) inflater.Feed(gathered.get() + at, size - at, reader_.Left() == 0);
  };
  // A reader that inflated as it read would have met broken data before a failure that comes after
  // it in the file.
  const auto refuse = [&](Refusal reason) {
    std::unique_ptr<Inflater> check = std::move(streaming);
    if (!check) {
      check = std::make_unique<Inflater>(inflated);
      feedGathered(*check);
    }
    if (check->Current() == Inflater::Status::kBroken || !FilterBytesValid(inflated.first(check->Produced()), images))
      Refuse(Refusal::kPngBadData);
    if (reason == Refusal::kPngBadChunk && check->Current() != Inflater::Status::kComplete)
      Refuse(Refusal::kPngBadData);  // met while the image data was still wanted
    Refuse(reason);
  };

  try {
    while (chunk_.type == kIdat) {
      while (reader_.Left() > 0) {
        const std::size_t length = std::min<std::size_t>(reader_.Left(), kPieceBytes);
        if (!streaming && (size + length > bound || inflated.size() > kLargestOneCallInflate)) {
          streaming = std::make_unique<Inflater>(inflated);
          feedGathered(*streaming);
          gathered.reset();
          piece = std::make_unique_for_overwrite<std::uint8_t[]>(kPieceBytes);
        }
        if (streaming) {
          reader_.Read(piece.get(), length);
          if (streaming->Feed(piece.get(), length, reader_.Left() == 0) == Inflater::Status::kBroken)
            Refuse(Refusal::kPngBadData);
          if (pieceRead) pieceRead();
          continue;
        }
        if (size + length > capacity) {
          // At first room for the rest of the file, which holds the rest of the data unless the file
          // grows: only what the data fills is ever touched, and nothing needs copying.
          const std::uint64_t wanted = capacity == 0 ? std::max<std::uint64_t>(length, reader_.FileLeft())
                                                     : std::max(size + length, capacity + capacity / 2);
          capacity = std::size_t(std::min(bound, wanted));
          auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
          std::copy_n(gathered.get(), size, grown.get());
          gathered = std::move(grown);
        }
        reader_.Read(gathered.get() + size, length);
        size += length;
      }
      if (!reader_.ChecksumMatches()) refuse(Refusal::kPngBadChecksum);
      chunkEnds.push_back(size);
      chunk_ = reader_.Next();
      if (!chunk_.wellFormed) refuse(Refusal::kPngBadChunk);
    }
  } catch (const Exception& error) {
    if (error.Reason() != Refusal::kPngCut) throw;
    refuse(Refusal::kPngCut);
  } catch (const std::bad_alloc&) {
    Refuse(Refusal::kPictureTooLarge);
  }

  if (streaming) {
    if (streaming->Current() != Inflater::Status::kComplete) Refuse(Refusal::kPngBadData);
    return;
  }
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) Refuse(Refusal::kPictureTooLarge);
  std::size_t consumed = 0;
  // Without a place for the size it made, the call succeeds only on exactly inflated.size() bytes.
  if (libdeflate_zlib_decompress_ex(decompressor.get(), gathered.get(), size, inflated.data(), inflated.size(),
                                    &consumed, nullptr) != LIBDEFLATE_SUCCESS)
    Refuse(Refusal::kPngBadData);
  // Bytes past the stream's end in the chunk it ends in.
  if (*std::lower_bound(chunkEnds.begin(), chunkEnds.end(), consumed) != consumed) Refuse(Refusal::kPngBadData);
}

void Decoder::Finish() {
  for (;; chunk_ = reader_.Next()) {
    if (!chunk_.wellFormed) Refuse(Refusal::kPngBadChunk);
    switch (chunk_.type) {
      case kIhdr:
        Refuse(Refusal::kPngBadChunk);
      case kPlte:
        // Too late to be used; a second one is broken.
        if (hasPalette_) Refuse(Refusal::kPngBadChunk);
        [[fallthrough]];
      case kIdat:  // image data past the stream's end
      case kIend:
        if (!reader_.ChecksumMatches()) Refuse(Refusal::kPngBadChecksum);
        if (chunk_.type == kIend) return;
        break;
      default:
        if (IsCritical(chunk_.type)) {
          if (!reader_.ChecksumMatches()) Refuse(Refusal::kPngBadChecksum);
          Refuse(Refusal::kPngBadChunk);
        }
        reader_.Skip();
    }
  }
}

}  // namespace flipstrip::png
