#include "app/export/apng_encoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "app/export/animation_format.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

constexpr std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
// libdeflate's levels: a quick one to compare the ways of writing an image, its slowest and
// smallest for the one chosen.
constexpr int kTrialLevel = 6;
constexpr int kFinalLevel = 12;
constexpr std::size_t kMaxPalette = 256;

enum : std::uint8_t { kDisposeNone = 0 };
enum : std::uint8_t { kBlendSource = 0, kBlendOver = 1 };

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(std::uint8_t(value >> 8));
  out.push_back(std::uint8_t(value));
}

// Writes chunks: length, type, data and the CRC of type and data.
class Chunks {
 public:
  explicit Chunks(ByteSink& sink) : sink_(sink) {}

  void Put(const char (&type)[5], std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> head;
    PutU32(head, std::uint32_t(data.size()));
    head.insert(head.end(), type, type + 4);
    std::uint32_t crc = libdeflate_crc32(0, type, 4);
    // libdeflate starts a CRC afresh when given no bytes.
    if (!data.empty()) crc = libdeflate_crc32(crc, data.data(), data.size());
    std::vector<std::uint8_t> tail;
    PutU32(tail, crc);
    sink_.Write(head);
    sink_.Write(data);
    sink_.Write(tail);
  }

 private:
  ByteSink& sink_;
};

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// zlib streams, as IDAT and fdAT hold them, by libdeflate at one level.
class Compressor {
 public:
  explicit Compressor(int level) : compressor_(libdeflate_alloc_compressor(level)) {
    if (!compressor_) throw EOutOfResources(messages::kOutOfResources);
  }

  // The compressed bytes into out, its size returned.
  std::size_t Compress(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    out.resize(libdeflate_zlib_compress_bound(compressor_.get(), in.size()));
    const std::size_t size = libdeflate_zlib_compress(compressor_.get(), in.data(), in.size(), out.data(), out.size());
    out.resize(size);
    return size;
  }

 private:
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor_;
};

// How the file holds a pixel: a palette index, or its channels.
class PixelLayout {
 public:
  // The layout for all of animation's frames, and the pixel that lays over nothing new, when there
  // is one: transparent black.
  explicit PixelLayout(const Animation& animation) : transparent_(animation.Transparent()) {
    for (const AnimationFrame& frame : animation.Frames()) {
      const TPixel* pixels = frame.picture->ScanLine(0);
      const std::size_t count = std::size_t(animation.FrameWidth()) * std::size_t(animation.FrameHeight());
      TPixel last = 0;
      bool haveLast = false;
      for (std::size_t at = 0; at < count && usePalette_; ++at) {
        const TPixel pixel = Shown(pixels[at]);
        if (haveLast && pixel == last) continue;
        last = pixel, haveLast = true;
        if (index_.count(pixel) != 0) continue;
        if (index_.size() == kMaxPalette) usePalette_ = false;
        index_.emplace(pixel, 0);
      }
    }
    if (!usePalette_) {
      index_.clear();
      return;
    }
    if (transparent_ && index_.size() < kMaxPalette) index_.emplace(0, 0);
    // Translucent colours first, so that the alpha table stops after them.
    for (const auto& entry : index_) palette_.push_back(entry.first);
    std::sort(palette_.begin(), palette_.end(), [](TPixel a, TPixel b) {
      const bool aOpaque = a >> 24 == 0xFF, bOpaque = b >> 24 == 0xFF;
      return aOpaque != bOpaque ? bOpaque : a < b;
    });
    for (std::size_t at = 0; at < palette_.size(); ++at) index_[palette_[at]] = std::uint8_t(at);
  }

  TPixel Shown(TPixel pixel) const { return transparent_ ? pixel : pixel | 0xFF000000u; }
  bool CanLayOver() const { return transparent_ && (!usePalette_ || index_.count(0) != 0); }
  int BytesPerPixel() const { return usePalette_ ? 1 : transparent_ ? 4 : 3; }
  std::uint8_t ColourType() const { return usePalette_ ? 3 : transparent_ ? 6 : 2; }
  const std::vector<TPixel>& Palette() const { return palette_; }

  // The pixel's bytes at out.
  void Put(TPixel pixel, std::uint8_t* out) const {
    if (usePalette_) {
      *out = index_.find(pixel)->second;
      return;
    }
    out[0] = std::uint8_t(pixel >> 16), out[1] = std::uint8_t(pixel >> 8), out[2] = std::uint8_t(pixel);
    if (transparent_) out[3] = std::uint8_t(pixel >> 24);
  }

 private:
  bool transparent_;
  bool usePalette_ = true;
  std::unordered_map<TPixel, std::uint8_t> index_;
  std::vector<TPixel> palette_;
};

// A rectangle of a frame at the frames' own size.
struct Area {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel where two frames differ; none when they are alike.
Area ChangedArea(const TBitmap& before, const TBitmap& after, const PixelLayout& layout) {
  std::int32_t left = before.Width(), right = -1, top = -1, bottom = -1;
  for (std::int32_t y = 0; y < before.Height(); ++y) {
    const TPixel* a = before.ScanLine(y);
    const TPixel* b = after.ScanLine(y);
    std::int32_t first = 0;
    while (first < before.Width() && layout.Shown(a[first]) == layout.Shown(b[first])) ++first;
    if (first == before.Width()) continue;
    std::int32_t last = before.Width() - 1;
    while (layout.Shown(a[last]) == layout.Shown(b[last])) --last;
    left = std::min(left, first), right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  if (top < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The five filters of a PNG row, on bytes of bpp to a pixel; above is the unfiltered row before,
// or none.
std::uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

void FilterRow(int filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t length, int bpp,
               std::uint8_t* out) {
  for (std::size_t at = 0; at < length; ++at) {
    const int left = at >= std::size_t(bpp) ? row[at - std::size_t(bpp)] : 0;
    const int up = above ? above[at] : 0;
    const int upLeft = above && at >= std::size_t(bpp) ? above[at - std::size_t(bpp)] : 0;
    int predicted = 0;
    switch (filter) {
      case 1: predicted = left; break;
      case 2: predicted = up; break;
      case 3: predicted = (left + up) / 2; break;
      case 4: predicted = Paeth(left, up, upLeft); break;
      default: break;
    }
    out[at] = std::uint8_t(row[at] - predicted);
  }
}

// Ways of filtering a whole image: one filter for every row, or each row's own by the smallest sum
// of its bytes taken as signed, the usual guess.
constexpr int kAdaptive = 5;
constexpr int kStrategies[] = {0, 1, 2, 4, kAdaptive};

// The rows of image (rows of length bytes) filtered by strategy, each after its filter's byte.
void Filtered(const std::vector<std::uint8_t>& image, std::size_t length, int bpp, int strategy,
              std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& trial) {
  const std::size_t rows = image.size() / length;
  out.resize(rows * (length + 1));
  trial.resize(length);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = image.data() + y * length;
    const std::uint8_t* above = y > 0 ? row - length : nullptr;
    std::uint8_t* into = out.data() + y * (length + 1);
    if (strategy != kAdaptive) {
      into[0] = std::uint8_t(strategy);
      FilterRow(strategy, row, above, length, bpp, into + 1);
      continue;
    }
    std::uint64_t best = UINT64_MAX;
    for (int filter = 0; filter < 5; ++filter) {
      FilterRow(filter, row, above, length, bpp, trial.data());
      std::uint64_t sum = 0;
      for (const std::uint8_t value : trial) sum += std::uint64_t(std::abs(int(std::int8_t(value))));
      if (sum < best) {
        best = sum;
        into[0] = std::uint8_t(filter);
        std::memcpy(into + 1, trial.data(), length);
      }
    }
  }
}

// One image of the file: where it goes, how it blends, its pixels zoomed and unfiltered.
struct Image {
  Area area;  // at the frames' own size
  std::uint8_t blend = kBlendSource;
  std::vector<std::uint8_t> rows;
};

// The image of area of frame, each pixel by pixel(x, y) of the frame, blown up zoom times.
template <typename PixelRule>
Image MakeImage(const Area& area, std::uint8_t blend, int zoom, const PixelLayout& layout, const PixelRule& pixel) {
  const std::size_t bpp = std::size_t(layout.BytesPerPixel());
  const std::size_t length = std::size_t(area.width) * std::size_t(zoom) * bpp;
  Image image{area, blend, {}};
  image.rows.resize(length * std::size_t(area.height) * std::size_t(zoom));
  std::uint8_t* out = image.rows.data();
  for (std::int32_t y = 0; y < area.height; ++y) {
    std::uint8_t* row = out;
    for (std::int32_t x = 0; x < area.width; ++x) {
      layout.Put(pixel(area.left + x, area.top + y), row);
      for (int copy = 1; copy < zoom; ++copy) std::memcpy(row + std::size_t(copy) * bpp, row, bpp);
      row += bpp * std::size_t(zoom);
    }
    for (int copy = 1; copy < zoom; ++copy) std::memcpy(out + std::size_t(copy) * length, out, length);
    out += length * std::size_t(zoom);
  }
  return image;
}

class ApngWriter {
 public:
  ApngWriter(const Animation& animation, ByteSink& sink)
      : animation_(animation), sink_(sink), chunks_(sink), layout_(animation), trial_(kTrialLevel),
        final_(kFinalLevel) {}

  void Write(const ExportProgress& progress) {
    const std::uint64_t longestMs = InfoOf(AnimationFormat::kApng).maxFrameMs;
    std::uint32_t images = 0;
    for (const AnimationFrame& frame : animation_.Frames())
      images += std::uint32_t(SplitDuration(frame.durationMs, longestMs).size());
    PutHeader(images);

    const int zoom = animation_.Zoom();
    const std::size_t frames = animation_.Frames().size();
    for (std::size_t f = 0; f < frames; ++f) {
      const TBitmap& picture = *animation_.Frames()[f].picture;
      const auto own = [&](std::int32_t x, std::int32_t y) { return layout_.Shown(picture.PixelAt(x, y)); };
      std::vector<Image> candidates;
      if (f == 0) {
        candidates.push_back(MakeImage({0, 0, picture.Width(), picture.Height()}, kBlendSource, zoom, layout_, own));
      } else {
        const TBitmap& before = *animation_.Frames()[f - 1].picture;
        Area area = ChangedArea(before, picture, layout_);
        if (area.width == 0) area = {0, 0, 1, 1};  // alike but for an opaque frame's alpha: one pixel
        candidates.push_back(MakeImage(area, kBlendSource, zoom, layout_, own));
        if (CanLayOver(before, picture, area)) {
          candidates.push_back(MakeImage(area, kBlendOver, zoom, layout_, [&](std::int32_t x, std::int32_t y) {
            const TPixel now = own(x, y);
            return now == layout_.Shown(before.PixelAt(x, y)) ? TPixel{0} : now;
          }));
        }
      }
      const std::vector<std::uint8_t> data = SmallestData(candidates, zoom);
      const Image& image = candidates[chosen_];
      const std::vector<std::uint64_t> pieces = SplitDuration(animation_.Frames()[f].durationMs, longestMs);
      PutFrameControl(image.area, zoom, pieces[0], image.blend);
      if (f == 0)
        chunks_.Put("IDAT", data);
      else
        PutFrameData(data);
      // Nothing new: the pixel at the top left as it shows.
      for (std::size_t piece = 1; piece < pieces.size(); ++piece) {
        const Image same = MakeImage({0, 0, 1, 1}, kBlendSource, 1, layout_, own);
        std::vector<std::uint8_t> filtered, scratch, compressed;
        Filtered(same.rows, same.rows.size(), layout_.BytesPerPixel(), 0, filtered, scratch);
        final_.Compress(filtered, compressed);
        PutFrameControl(same.area, 1, pieces[piece], kBlendSource);
        PutFrameData(compressed);
      }
      ReportFramesWritten(progress, f + 1, frames);
    }
    chunks_.Put("IEND", {});
  }

 private:
  void PutHeader(std::uint32_t images) {
    sink_.Write(kSignature);
    std::vector<std::uint8_t> header;
    PutU32(header, std::uint32_t(animation_.FileWidth()));
    PutU32(header, std::uint32_t(animation_.FileHeight()));
    header.insert(header.end(), {8, layout_.ColourType(), 0, 0, 0});
    chunks_.Put("IHDR", header);
    std::vector<std::uint8_t> control;
    PutU32(control, images);
    PutU32(control, 0);  // plays forever
    chunks_.Put("acTL", control);
    if (layout_.ColourType() != 3) return;
    std::vector<std::uint8_t> colours, alphas;
    for (const TPixel colour : layout_.Palette()) {
      colours.insert(colours.end(), {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
      if (colour >> 24 != 0xFF) alphas.push_back(std::uint8_t(colour >> 24));
    }
    chunks_.Put("PLTE", colours);
    if (!alphas.empty()) chunks_.Put("tRNS", alphas);
  }

  // Laying the area over what shows is exact where each changed pixel is opaque: then every reader
  // shows it as it is, and what shows already through the pixels left transparent. (Over nothing a
  // translucent pixel would be exact too, but readers such as Pillow blend it with itself.)
  bool CanLayOver(const TBitmap& before, const TBitmap& after, const Area& area) const {
    if (!layout_.CanLayOver()) return false;
    for (std::int32_t y = area.top; y < area.top + area.height; ++y)
      for (std::int32_t x = area.left; x < area.left + area.width; ++x) {
        const TPixel now = after.PixelAt(x, y);
        if (now >> 24 != 0xFF && now != before.PixelAt(x, y)) return false;
      }
    return true;
  }

  // The compressed rows of whichever candidate and filtering come out smallest; the candidate's
  // index in chosen_.
  std::vector<std::uint8_t> SmallestData(const std::vector<Image>& candidates, int zoom) {
    const int bpp = layout_.BytesPerPixel();
    std::size_t bestSize = SIZE_MAX;
    std::vector<std::uint8_t> filtered, scratch, compressed;
    for (std::size_t candidate = 0; candidate < candidates.size(); ++candidate) {
      const Image& image = candidates[candidate];
      const std::size_t length = std::size_t(image.area.width) * std::size_t(zoom) * std::size_t(bpp);
      for (const int strategy : kStrategies) {
        Filtered(image.rows, length, bpp, strategy, filtered, scratch);
        const std::size_t size = trial_.Compress(filtered, compressed);
        if (size < bestSize) {
          bestSize = size;
          chosen_ = candidate;
          bestFiltered_.swap(filtered);
        }
      }
    }
    final_.Compress(bestFiltered_, compressed);
    return compressed;
  }

  void PutFrameControl(const Area& area, int zoom, std::uint64_t durationMs, std::uint8_t blend) {
    std::vector<std::uint8_t> control;
    PutU32(control, sequence_++);
    PutU32(control, std::uint32_t(area.width * zoom));
    PutU32(control, std::uint32_t(area.height * zoom));
    PutU32(control, std::uint32_t(area.left * zoom));
    PutU32(control, std::uint32_t(area.top * zoom));
    const std::uint64_t common = std::gcd(durationMs, std::uint64_t{1000});
    PutU16(control, std::uint32_t(durationMs / common));
    PutU16(control, std::uint32_t(1000 / common));
    control.insert(control.end(), {kDisposeNone, blend});
    chunks_.Put("fcTL", control);
  }

  void PutFrameData(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> chunk;
    chunk.reserve(data.size() + 4);
    PutU32(chunk, sequence_++);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunks_.Put("fdAT", chunk);
  }

  const Animation& animation_;
  ByteSink& sink_;
  Chunks chunks_;
  PixelLayout layout_;
  Compressor trial_;
  Compressor final_;
  std::uint32_t sequence_ = 0;
  std::size_t chosen_ = 0;
  std::vector<std::uint8_t> bestFiltered_;
};

}  // namespace

void EncodeApng(const Animation& animation, ByteSink& sink, const ExportProgress& progress) {
  ApngWriter(animation, sink).Write(progress);
}

}  // namespace flipstrip
