#include "app/export/webp_settings.h"

namespace flipstrip {

namespace {

// libwebp's lossless effort, 0 (fastest) to 9 (smallest): its command-line tools' own default.
// Pixel art compresses well there; beyond it a large export takes many times as long for a few per
// cent of its size.
constexpr int kLosslessLevel = 6;

}  // namespace

bool InitWebpEncoding(WebPConfig& config, WebPAnimEncoderOptions& options) {
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kLosslessLevel) ||
      !WebPAnimEncoderOptionsInit(&options))
    return false;
  config.exact = 1;
  options.anim_params.loop_count = 0;  // forever
  options.allow_mixed = 0;             // every frame lossless
  // Each frame's rectangle, disposal and blending chosen by the size they encode to, as img2webp's
  // -min_size does; it also leaves out key frames.
  options.minimize_size = 1;
  return WebPValidateConfig(&config) != 0;
}

}  // namespace flipstrip
