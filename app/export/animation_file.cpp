#include "app/export/animation_file.h"

#include "app/export/animation_format.h"
#include "app/export/export_messages.h"
#include "app/export/gif_delays.h"
#include "app/export/gif_encoder.h"
#include "app/export/replacing_file.h"
#include "app/export/webp_encoder.h"

namespace flipstrip {

AnimationWriteResult WriteAnimationFile(const std::string& path, const Animation& animation,
                                        const ExportProgress& progress) {
  const AnimationFormat format = FormatOfFileName(path);
  if (animation.Frames().empty()) throw EExportError(messages::kNoFrames);
  ReplacingFile file(path);
  switch (format) {
    case AnimationFormat::kGif:
      EncodeGif(animation, file, progress);
      break;
    case AnimationFormat::kWebp:
      EncodeWebp(animation, file, progress);
      break;
  }
  file.Commit();
  return {format == AnimationFormat::kGif && TooFastForGif(animation.DurationsMs())};
}

}  // namespace flipstrip
