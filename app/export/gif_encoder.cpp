#include "app/export/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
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

// A frame's indices, at its own size, written zoomed: each row blown up across once into row, which
// holds a row of the file, and handed to giflib zoom times.
void PutFrame(const GifOutput& out, const GifPixelType* indices, const Animation& animation,
              std::vector<GifPixelType>& row, const GraphicsControlBlock& control) {
  GifByteType extension[4];
  const auto length = EGifGCBToExtension(&control, extension);
  out.Check(EGifPutExtension(out.File(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
  out.Check(EGifPutImageDesc(out.File(), 0, 0, animation.FileWidth(), animation.FileHeight(), false, nullptr));
  const RowRepeat repeatAcross = RepeatAcrossFor(animation.Zoom());
  const std::size_t width = std::size_t(animation.FrameWidth());
  for (std::int32_t y = 0; y < animation.FrameHeight(); ++y) {
    repeatAcross(indices + std::size_t(y) * width, width, row.data());
    for (int copy = 0; copy < animation.Zoom(); ++copy) out.Check(EGifPutLine(out.File(), row.data(), int(row.size())));
  }
}

}  // namespace

void EncodeGif(const Animation& animation, ByteSink& sink, const ExportProgress& progress) {
  const std::int32_t width = animation.FileWidth(), height = animation.FileHeight();
  if (width > kMaxGifSide || height > kMaxGifSide)
    throw EExportError(FormatMessage(messages::kTooLargeForGif, std::to_string(width) + "x" + std::to_string(height)));

  IndexedAnimation indexed = IndexForGif(animation);
  const std::vector<std::uint64_t> delays = GifDelays(animation.DurationsMs());
  const auto map = ColourMapOf(indexed.palette);

  GifOutput out(sink);
  EGifSetGifVersion(out.File(), true);
  out.Check(EGifPutScreenDesc(out.File(), width, height, 8, std::max(indexed.transparentIndex, 0), map.get()));
  PutLoopForever(out);

  GraphicsControlBlock control{};
  control.DisposalMode = animation.Transparent() ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
  control.TransparentColor = indexed.transparentIndex;
  const std::size_t framePixels = std::size_t(animation.FrameWidth()) * std::size_t(animation.FrameHeight());
  std::vector<GifPixelType> row(static_cast<std::size_t>(width));
  const std::size_t frames = animation.Frames().size();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (const std::uint32_t delay : SplitGifDelay(delays[frame])) {
      control.DelayTime = int(delay);
      PutFrame(out, indexed.Pixels() + frame * framePixels, animation, row, control);
    }
    ReportFramesWritten(progress, frame + 1, frames);
  }
  out.Close();
}

}  // namespace flipstrip
