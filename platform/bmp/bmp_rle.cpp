#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/bmp/bmp_bytes.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/exceptions.h"

namespace flipstrip::bmp {

namespace {

// A code is two bytes: a count of 1 to 255 starts a run of one value; a count of 0 is an escape,
// whose second byte says what follows.
constexpr std::uint8_t kEscape = 0;
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;  // then two bytes: columns right, rows up
// Any larger escape starts an absolute run of that many pixels, padded to an even byte count.

// Progress is reported once per this many rows.
constexpr std::int32_t kRowsPerReport = 64;
// The stream is read through a window of this many bytes, never whole.
constexpr std::size_t kWindowBytes = std::size_t{256} << 10;

// The stream after the headers, up to the file's end. Running out of bytes means the file ends
// before its pixels do.
class RleStream {
 public:
  RleStream(ByteSource& source, std::uint64_t begin)
      : source_(source),
        position_(begin),
        end_(source.Size()),
        window_(std::size_t(std::min<std::uint64_t>(kWindowBytes, end_ - begin))),
        next_(window_.data()),
        windowEnd_(window_.data()) {}

  std::uint64_t Remaining() const { return end_ - position_; }

  // The next count bytes, which stay valid until the next call. count is at most a code's longest
  // absolute run, far below the window's size.
  const std::uint8_t* Take(std::size_t count) {
    if (count > Remaining()) Refuse(Refusal::kBmpRleStreamCut);
    if (count > std::size_t(windowEnd_ - next_)) Refill(count);
    const std::uint8_t* taken = next_;
    next_ += count;
    position_ += count;
    return taken;
  }

  std::uint8_t Byte() { return *Take(1); }

 private:
  // Keeps what is left of the window and reads on after it.
  void Refill(std::size_t count) {
    const auto kept = std::size_t(windowEnd_ - next_);
    std::memmove(window_.data(), next_, kept);
    const std::uint64_t readFrom = position_ + kept;
    const auto wanted = std::size_t(std::min<std::uint64_t>(window_.size() - kept, end_ - readFrom));
    const std::size_t got = source_.ReadAt(readFrom, std::span(window_.data() + kept, wanted));
    if (got < wanted) end_ = readFrom + got;  // the file shrank since it was opened
    next_ = window_.data();
    windowEnd_ = next_ + kept + got;
    if (count > kept + got) Refuse(Refusal::kBmpRleStreamCut);
  }

  ByteSource& source_;
  std::uint64_t position_;  // of the next byte in the file
  std::uint64_t end_;
  std::vector<std::uint8_t> window_;
  const std::uint8_t* next_;
  const std::uint8_t* windowEnd_;
};

// Where the next pixel goes. Rows count from the bottom, as they are stored. The position only
// moves forward in raster order, so filling what a move skips writes every pixel exactly once.
// A code that would write or move outside the image is refused: the stream is broken there.
class RleCursor {
 public:
  RleCursor(TBitmap& out, const DecodeOptions& options)
      : out_(out), options_(options), width_(out.Width()), height_(out.Height()) {}

  // Where a run of count pixels goes on the current row.
  TPixel* Claim(std::int32_t count) {
    if (row_ >= height_ || count > width_ - x_) Refuse(Refusal::kBmpRleRunPastRow);
    TPixel* pixels = RowPixels() + x_;
    x_ += count;
    return pixels;
  }

  void EndLine() {
    if (row_ >= height_) Refuse(Refusal::kBmpRleLinePastTop);
    SkipTo(0, row_ + 1);
  }

  // A move may end just past a row's last pixel, as an end of line would.
  void Move(std::int32_t right, std::int32_t up) {
    if (right > width_ - x_ || up >= height_ - row_) Refuse(Refusal::kBmpRleDeltaOutside);
    SkipTo(x_ + right, row_ + up);
  }

  void EndBitmap() { SkipTo(0, height_); }

  // Every pixel has been written or skipped, so a stream may end here without its end code.
  bool Complete() const { return row_ == height_ || (row_ == height_ - 1 && x_ == width_); }

 private:
  TPixel* RowPixels() { return out_.ScanLine(height_ - 1 - row_); }

  void SkipTo(std::int32_t x, std::int32_t row) {
    for (; row_ < row; ++row_, x_ = 0) {
      std::fill(RowPixels() + x_, RowPixels() + width_, kSkippedPixel);
      if (row_ % kRowsPerReport == 0) ReportProgress(options_, std::uint64_t(row_), std::uint64_t(height_));
    }
    if (row_ < height_) std::fill(RowPixels() + x_, RowPixels() + x, kSkippedPixel);
    x_ = x;
  }

  TBitmap& out_;
  const DecodeOptions& options_;
  const std::int32_t width_;
  const std::int32_t height_;
  std::int32_t x_ = 0;
  std::int32_t row_ = 0;
};

// What each encoding stores for a run and for an absolute run.
class Rle8Pixels {
 public:
  static constexpr std::size_t kRunValueBytes = 1;
  static std::size_t AbsoluteBytes(std::size_t count) { return count; }

  explicit Rle8Pixels(const Palette& palette) : palette_(palette) {}

  void Run(const std::uint8_t* value, std::int32_t count, TPixel* out) const {
    std::fill_n(out, count, palette_[*value]);
  }
  void Absolute(const std::uint8_t* indices, std::int32_t count, TPixel* out) const {
    for (std::int32_t i = 0; i < count; ++i) out[i] = palette_[indices[i]];
  }

 private:
  const Palette& palette_;
};

// Two indices per byte, high nibble first; a run alternates the two.
class Rle4Pixels {
 public:
  static constexpr std::size_t kRunValueBytes = 1;
  static std::size_t AbsoluteBytes(std::size_t count) { return (count + 1) / 2; }

  explicit Rle4Pixels(const Palette& palette) : palette_(palette) {}

  void Run(const std::uint8_t* value, std::int32_t count, TPixel* out) const {
    const TPixel pair[2] = {palette_[*value >> 4], palette_[*value & 0xF]};
    for (std::int32_t i = 0; i < count; ++i) out[i] = pair[i & 1];
  }
  void Absolute(const std::uint8_t* indices, std::int32_t count, TPixel* out) const {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t byte = indices[i / 2];
      out[i] = palette_[i & 1 ? byte & 0xF : byte >> 4];
    }
  }

 private:
  const Palette& palette_;
};

// Colours stored whole, blue, green, red.
class Rle24Pixels {
 public:
  static constexpr std::size_t kRunValueBytes = 3;
  static std::size_t AbsoluteBytes(std::size_t count) { return count * 3; }

  void Run(const std::uint8_t* value, std::int32_t count, TPixel* out) const {
    std::fill_n(out, count, PixelFromBgr(value));
  }
  void Absolute(const std::uint8_t* colours, std::int32_t count, TPixel* out) const {
    for (std::int32_t i = 0; i < count; ++i, colours += 3) out[i] = PixelFromBgr(colours);
  }
};

template <typename Pixels>
void DecodeStream(RleStream& stream, RleCursor& cursor, const Pixels& pixels) {
  // Every code is at least two bytes; fewer left is the end of the stream.
  while (stream.Remaining() >= 2 || !cursor.Complete()) {
    const std::uint8_t count = stream.Byte();
    if (count != kEscape) {
      const std::uint8_t* value = stream.Take(Pixels::kRunValueBytes);
      pixels.Run(value, count, cursor.Claim(count));
      continue;
    }
    switch (const std::uint8_t code = stream.Byte()) {
      case kEndOfLine:
        cursor.EndLine();
        break;
      case kEndOfBitmap:
        cursor.EndBitmap();
        return;
      case kDelta: {
        const std::uint8_t* offset = stream.Take(2);
        cursor.Move(offset[0], offset[1]);
        break;
      }
      default: {
        const std::size_t bytes = Pixels::AbsoluteBytes(code);
        const std::uint8_t* values = stream.Take(bytes + bytes % 2);
        pixels.Absolute(values, code, cursor.Claim(code));
      }
    }
  }
}

}  // namespace

void DecodeRle(ByteSource& source, const BmpLayout& layout, const DecodeOptions& options, const Palette& palette,
               TBitmap& out) {
  RleStream stream(source, layout.pixelOffset);
  RleCursor cursor(out, options);
  switch (layout.encoding) {
    case PixelEncoding::kRle4:
      return DecodeStream(stream, cursor, Rle4Pixels(palette));
    case PixelEncoding::kRle8:
      return DecodeStream(stream, cursor, Rle8Pixels(palette));
    default:
      return DecodeStream(stream, cursor, Rle24Pixels());
  }
}

}  // namespace flipstrip::bmp
