#include "app/export/webp_encoder.h"

#include <memory>
#include <string>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/animation_format.h"
#include "app/export/webp_settings.h"
#include "platform/messages.h"
#include "platform/pixel_zoom.h"

namespace flipstrip {

namespace {

struct EncoderDelete {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

[[noreturn]] void FailWebp(const char* reason) {
  throw EExportError(std::string("WebP encoder: ") + (reason ? reason : "failed"));
}

// The frame as libwebp takes it, zoomed into the picture's pixels: as it is for a transparent
// animation, opaque otherwise.
void ZoomFrame(const TBitmap& frame, const Animation& animation, TBitmap& zoomed) {
  CopyRectZoomed(zoomed, frame, Rect(0, 0, frame.Width(), frame.Height()), animation.Zoom());
  if (animation.Transparent()) return;
  TPixel* pixels = zoomed.ScanLine(0);
  const std::size_t count = std::size_t(zoomed.Width()) * std::size_t(zoomed.Height());
  for (std::size_t at = 0; at < count; ++at) pixels[at] |= 0xFF000000u;
}

}  // namespace

void EncodeWebp(const Animation& animation, ByteSink& sink, const ExportProgress& progress) {
  const std::int32_t width = animation.FileWidth(), height = animation.FileHeight();
  if (width > kMaxWebpSide || height > kMaxWebpSide)
    throw EExportError(FormatMessage(messages::kTooLargeForWebp, std::to_string(width) + "x" + std::to_string(height)));

  WebPConfig config;
  WebPAnimEncoderOptions options;
  if (!InitWebpEncoding(config, options)) FailWebp("version mismatch");
  const std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder(WebPAnimEncoderNew(width, height, &options));
  if (!encoder) throw EOutOfResources(messages::kOutOfResources);

  // The one zoomed frame of the export, each frame blown up into it in turn.
  TBitmap zoomed;
  zoomed.ResizeUninitialized(width, height);
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) FailWebp("version mismatch");
  picture.use_argb = 1;
  picture.width = width;
  picture.height = height;
  picture.argb = zoomed.ScanLine(0);
  picture.argb_stride = width;

  // Animation bounds its whole time by a WebP timestamp's range. A frame longer than a WebP frame
  // lasts is given again for the rest: libwebp goes on with a frame of nothing new.
  const std::uint64_t longestMs = InfoOf(AnimationFormat::kWebp).maxFrameMs;
  int timestampMs = 0;
  const std::size_t frames = animation.Frames().size();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    ZoomFrame(*animation.Frames()[frame].picture, animation, zoomed);
    for (const std::uint64_t pieceMs : SplitDuration(animation.Frames()[frame].durationMs, longestMs)) {
      if (!WebPAnimEncoderAdd(encoder.get(), &picture, timestampMs, &config)) {
        if (picture.error_code == VP8_ENC_ERROR_OUT_OF_MEMORY) throw EOutOfResources(messages::kOutOfResources);
        FailWebp(WebPAnimEncoderGetError(encoder.get()));
      }
      timestampMs += int(pieceMs);
    }
    ReportFramesWritten(progress, frame + 1, frames);
  }
  // The end of the last frame.
  if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestampMs, nullptr)) FailWebp(WebPAnimEncoderGetError(encoder.get()));

  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder.get(), &data)) FailWebp(WebPAnimEncoderGetError(encoder.get()));
  const std::unique_ptr<WebPData, void (*)(WebPData*)> assembled(&data, WebPDataClear);
  sink.Write({data.bytes, data.size});
}

}  // namespace flipstrip
