#include "app/export/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/gif_delays.h"
#include "app/export/gif_palette.h"
#include "platform/messages.h"
#include "platform/pixel_zoom.h"

namespace flipstrip {

namespace {

// The application block that makes a GIF loop: its name, then sub-block 1 with a loop count of 0,
// which is forever.
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr GifByteType kLoopForever[] = {1, 0, 0};

[[noreturn]] void FailGif(int error) {
  if (error == E_GIF_ERR_NOT_ENOUGH_MEM) throw EOutOfResources(messages::kOutOfResources);
  const char* reason = GifErrorString(error);
  throw EExportError(std::string("GIF encoder: ") + (reason ? reason : "failed"));
}

// A GIF being written to a sink through giflib. No exception may cross giflib's C code, so a
// failing write is kept and thrown again once giflib has returned.
class GifOutput {
 public:
  explicit GifOutput(ByteSink& sink) : sink_(sink) {
    int error = E_GIF_SUCCEEDED;
    gif_ = EGifOpen(this, &GifOutput::Put, &error);
    if (gif_ == nullptr) FailGif(error);
  }
  ~GifOutput() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
  }
  GifOutput(const GifOutput&) = delete;
  GifOutput& operator=(const GifOutput&) = delete;

  GifFileType* File() const { return gif_; }

  // Throws for a giflib call that failed, the sink's own exception when that was the cause.
  void Check(int result) const {
    if (failure_) std::rethrow_exception(failure_);
    if (result == GIF_ERROR) FailGif(gif_->Error);
  }

  // Writes the trailer and frees giflib's state.
  void Close() {
    int error = E_GIF_SUCCEEDED;
    const int result = EGifCloseFile(std::exchange(gif_, nullptr), &error);
    if (failure_) std::rethrow_exception(failure_);
    if (result == GIF_ERROR) FailGif(error);
  }

 private:
  static int Put(GifFileType* gif, const GifByteType* bytes, int length) {
    auto& output = *static_cast<GifOutput*>(gif->UserData);
    if (output.failure_) return 0;
    try {
      output.sink_.Write({bytes, std::size_t(length)});
      return length;
    } catch (...) {
      output.failure_ = std::current_exception();
      return 0;
    }
  }

  ByteSink& sink_;
  GifFileType* gif_ = nullptr;
  std::exception_ptr failure_;
};

struct ColourMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The palette as a GIF's colour map, whose size is a power of two: the rest is black.
std::unique_ptr<ColorMapObject, ColourMapFree> ColourMapOf(const std::vector<TColor>& palette) {
  std::vector<GifColorType> colours(std::size_t{1} << GifBitSize(int(palette.size())), GifColorType{0, 0, 0});
  for (std::size_t index = 0; index < palette.size(); ++index)
    colours[index] = {GifByteType(palette[index] >> 16), GifByteType(palette[index] >> 8), GifByteType(palette[index])};
  std::unique_ptr<ColorMapObject, ColourMapFree> map(GifMakeMapObject(int(colours.size()), colours.data()));
  if (!map) throw EOutOfResources(messages::kOutOfResources);
  return map;
}

void PutLoopForever(const GifOutput& out) {
  out.Check(EGifPutExtensionLeader(out.File(), APPLICATION_EXT_FUNC_CODE));
  out.Check(EGifPutExtensionBlock(out.File(), int(sizeof kLoopApplication - 1), kLoopApplication));
  out.Check(EGifPutExtensionBlock(out.File(), int(sizeof kLoopForever), kLoopForever));
  out.Check(EGifPutExtensionTrailer(out.File()));
}

// One row of indices with each repeated Z times across. The factor is a constant, so each block is
// one store of a word of copies.
template <int Z>
void RepeatAcross(const GifPixelType* in, std::size_t width, GifPixelType* out) {
  for (std::size_t x = 0; x < width; ++x, out += Z) {
    const std::uint64_t block = in[x] * std::uint64_t{0x0101010101010101};
    std::memcpy(out, &block, Z);
  }
}

using RowRepeat = void (*)(const GifPixelType*, std::size_t, GifPixelType*);

RowRepeat RepeatAcrossFor(int zoom) {
  static constexpr RowRepeat kByFactor[] = {RepeatAcross<1>, RepeatAcross<2>, RepeatAcross<3>, RepeatAcross<4>,
                                            RepeatAcross<5>, RepeatAcross<6>, RepeatAcross<7>, RepeatAcross<8>};
  static_assert(std::size(kByFactor) == kMaxZoom);
  return kByFactor[zoom - 1];
}

// Bytes kept in memory.
class MemorySink : public ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A rectangle of a frame, at the frames' own size.
struct Area {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the last
  bool Empty() const { return right <= left || bottom <= top; }
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  void Add(std::int32_t x, std::int32_t y) {
    if (Empty()) {
      *this = {x, y, x + 1, y + 1};
      return;
    }
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  }
  void Add(const Area& other) {
    if (other.Empty()) return;
    Add(other.left, other.top);
    Add(other.right - 1, other.bottom - 1);
  }
};

// The pixels where rule(at) holds, at index at = y × width + x.
template <typename Rule>
Area AreaWhere(std::int32_t width, std::int32_t height, const Rule& rule) {
  Area area;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::size_t row = std::size_t(y) * std::size_t(width);
    std::int32_t first = 0;
    while (first < width && !rule(row + std::size_t(first))) ++first;
    if (first == width) continue;
    std::int32_t last = width - 1;
    while (!rule(row + std::size_t(last))) --last;
    area.Add(first, y);
    area.Add(last, y);
  }
  return area;
}

// What an image of the file covers and holds: area, at the frames' own size, blown up zoom times
// on the file's screen, its indices the area's rows in turn.
struct Image {
  Area area;
  int zoom = 1;
  std::vector<GifPixelType> indices;
};

// An image's descriptor and LZW data as giflib writes them, made on a GIF of its own with the
// file's screen and palette and cut out of it.
std::vector<std::uint8_t> EncodedImage(const Image& image, std::int32_t screenWidth, std::int32_t screenHeight,
                                       const ColorMapObject& map) {
  MemorySink sink;
  std::size_t start = 0;
  {
    GifOutput out(sink);
    out.Check(EGifPutScreenDesc(out.File(), screenWidth, screenHeight, 8, 0, &map));
    start = sink.Bytes().size();
    const int zoom = image.zoom;
    const std::int32_t width = image.area.Width() * zoom;
    out.Check(EGifPutImageDesc(out.File(), image.area.left * zoom, image.area.top * zoom, width,
                               image.area.Height() * zoom, false, nullptr));
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    const RowRepeat repeatAcross = RepeatAcrossFor(zoom);
    for (std::int32_t y = 0; y < image.area.Height(); ++y) {
      repeatAcross(image.indices.data() + std::size_t(y) * std::size_t(image.area.Width()),
                   std::size_t(image.area.Width()), row.data());
      for (int copy = 0; copy < zoom; ++copy) out.Check(EGifPutLine(out.File(), row.data(), width));
    }
    out.Close();
  }
  std::vector<std::uint8_t>& bytes = sink.Bytes();
  bytes.pop_back();  // the trailer
  bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(start));
  return bytes;
}

void PutImage(const GifOutput& out, ByteSink& sink, const std::vector<std::uint8_t>& image, int disposal, int delay,
              int transparentIndex) {
  const GraphicsControlBlock control{disposal, false, delay, transparentIndex};
  GifByteType extension[4];
  const auto length = EGifGCBToExtension(&control, extension);
  out.Check(EGifPutExtension(out.File(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
  sink.Write(image);
}

// The image of frame's indices over area.
Image ImageOf(const GifPixelType* frame, std::int32_t frameWidth, const Area& area, int zoom) {
  Image image{area, zoom, {}};
  image.indices.reserve(std::size_t(area.Width()) * std::size_t(area.Height()));
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    const GifPixelType* row = frame + std::size_t(y) * std::size_t(frameWidth);
    image.indices.insert(image.indices.end(), row + area.left, row + area.right);
  }
  return image;
}

}  // namespace

void EncodeGif(const Animation& animation, ByteSink& sink, const ExportProgress& progress) {
  const std::int32_t width = animation.FileWidth(), height = animation.FileHeight();
  if (width > kMaxGifSide || height > kMaxGifSide)
    throw EExportError(FormatMessage(messages::kTooLargeForGif, std::to_string(width) + "x" + std::to_string(height)));

  IndexedAnimation indexed = IndexForGif(animation);
  // The index that keeps what shows: the transparent one, or a spare one beside the colours while
  // it takes no wider index.
  const int keep = indexed.transparentIndex >= 0 ? indexed.transparentIndex
                   : GifBitSize(int(indexed.palette.size()) + 1) == GifBitSize(int(indexed.palette.size()))
                       ? int(indexed.palette.size())
                       : -1;
  if (keep == int(indexed.palette.size())) indexed.palette.push_back(clBlack);
  const std::vector<std::uint64_t> delays = GifDelays(animation.DurationsMs());
  const auto map = ColourMapOf(indexed.palette);

  GifOutput out(sink);
  EGifSetGifVersion(out.File(), true);
  out.Check(EGifPutScreenDesc(out.File(), width, height, 8, std::max(keep, 0), map.get()));
  PutLoopForever(out);

  const std::int32_t frameWidth = animation.FrameWidth(), frameHeight = animation.FrameHeight();
  const int zoom = animation.Zoom();
  const std::size_t framePixels = std::size_t(frameWidth) * std::size_t(frameHeight);
  const bool mayClear = animation.Transparent() && indexed.transparentIndex >= 0;
  const auto transparent = GifPixelType(std::max(keep, 0));
  // What the file shows once the image before is disposed of; nothing before the first.
  std::vector<GifPixelType> shown(framePixels, transparent);
  const std::size_t frames = animation.Frames().size();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const GifPixelType* indices = indexed.Pixels() + frame * framePixels;
    // The frame after, the first again after the last, as the file loops.
    const GifPixelType* next = indexed.Pixels() + (frame + 1) % frames * framePixels;
    Area area = frame == 0 ? Area{0, 0, frameWidth, frameHeight}
                           : AreaWhere(frameWidth, frameHeight, [&](std::size_t at) { return shown[at] != indices[at]; });
    // A pixel the next frame leaves transparent where this one is not can only be cleared by this
    // image's disposal, which clears all the image covers.
    Area cleared;
    if (mayClear)
      cleared = AreaWhere(frameWidth, frameHeight,
                          [&](std::size_t at) { return indices[at] != transparent && next[at] == transparent; });
    const bool clear = !cleared.Empty();
    area.Add(cleared);
    if (area.Empty()) area = {0, 0, 1, 1};  // alike in the file's colours: one pixel as it shows

    // Written as it is, or with the pixels that show already as the keeping index, whichever is
    // smaller.
    Image image = ImageOf(indices, frameWidth, area, zoom);
    std::vector<std::uint8_t> encoded = EncodedImage(image, width, height, *map);
    if (keep >= 0 && frame > 0) {
      bool kept = false;
      for (std::int32_t y = area.top, at = 0; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x, ++at) {
          const std::size_t pixel = std::size_t(y) * std::size_t(frameWidth) + std::size_t(x);
          if (shown[pixel] == indices[pixel] && image.indices[std::size_t(at)] != GifPixelType(keep)) {
            image.indices[std::size_t(at)] = GifPixelType(keep);
            kept = true;
          }
        }
      if (kept) {
        std::vector<std::uint8_t> keeping = EncodedImage(image, width, height, *map);
        if (keeping.size() < encoded.size()) encoded = std::move(keeping);
      }
    }

    // A frame longer than one image holds goes on with images of nothing new: one pixel kept, or
    // when it is cleared after, its whole area.
    const std::vector<std::uint32_t> pieces = SplitGifDelay(delays[frame]);
    PutImage(out, sink, encoded, clear && pieces.size() == 1 ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT, int(pieces[0]),
             keep);
    for (std::size_t piece = 1; piece < pieces.size(); ++piece) {
      const bool last = piece + 1 == pieces.size();
      const Area nothing = clear && last ? area : Area{0, 0, 1, 1};
      const GifPixelType value = keep >= 0 ? GifPixelType(keep) : indices[0];
      const Image same{nothing, clear && last ? zoom : 1,
                       std::vector<GifPixelType>(std::size_t(nothing.Width()) * std::size_t(nothing.Height()), value)};
      PutImage(out, sink, EncodedImage(same, width, height, *map), clear && last ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT,
               int(pieces[piece]), keep);
    }

    std::memcpy(shown.data(), indices, framePixels);
    if (clear)
      for (std::int32_t y = area.top; y < area.bottom; ++y)
        std::fill_n(shown.data() + std::size_t(y) * std::size_t(frameWidth) + std::size_t(area.left),
                    std::size_t(area.Width()), transparent);
    ReportFramesWritten(progress, frame + 1, frames);
  }
  out.Close();
}

}  // namespace flipstrip
