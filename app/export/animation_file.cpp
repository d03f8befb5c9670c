/*
 * Picks the encoder from the file name's extension, writes the animation through a ReplacingFile,
 * and reports whether browsers will play it slower than its durations say.
 */
#include "app/export/animation_file.h"

#include <algorithm>

#include "app/export/animation_format.h"
#include "app/export/apng_encoder.h"
#include "app/export/export_messages.h"
#include "app/export/gif_delays.h"
#include "app/export/gif_encoder.h"
#include "app/export/replacing_file.h"
#include "app/export/webp_encoder.h"

namespace flipstrip {

namespace {

BrowserSlowdown SlowdownOf(const AnimationFormatInfo& format, const Animation& animation) {
  const std::vector<std::uint64_t> durations = animation.DurationsMs();
  // GIF follows its own rule in TooFastForGif; any other format counts a frame as slow when it
  // lasts at most browsersSlowUpToMs.
  if (format.format == AnimationFormat::kGif)
    return TooFastForGif(durations) ? BrowserSlowdown::kGifFramesUnder20Ms : BrowserSlowdown::kNone;
  const bool slow = std::any_of(durations.begin(), durations.end(),
                                [&](std::uint64_t duration) { return duration <= format.browsersSlowUpToMs; });
  return slow ? BrowserSlowdown::kFramesUpTo10Ms : BrowserSlowdown::kNone;
}

}  // namespace

AnimationWriteResult WriteAnimationFile(const std::string& path, const Animation& animation,
                                        const ExportProgress& progress) {
  const AnimationFormatInfo& format = FormatOfFileName(path);
  if (animation.Frames().empty()) throw EExportError(messages::kNoFrames);
  // Checked again with the frames actually held, which can be fewer than were recorded because
  // repeated pictures merge.
  CheckAnimationWritable(path, animation.FrameWidth(), animation.FrameHeight(), animation.Zoom(),
                         animation.Frames().size());
  ReplacingFile file(path);
  switch (format.format) {
    case AnimationFormat::kGif:
      EncodeGif(animation, file, progress);
      break;
    case AnimationFormat::kWebp:
      EncodeWebp(animation, file, progress);
      break;
    case AnimationFormat::kApng:
      EncodeApng(animation, file, progress);
      break;
  }
  // Reached only when the encoder returns; an exception, a cancel among them, skips this call.
  file.Commit();
  return {SlowdownOf(format, animation)};
}

}  // namespace flipstrip
