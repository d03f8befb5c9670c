#include "app/export/webp_settings.h"

namespace flipstrip {

namespace {

// libwebp's lossless effort, 0 (fastest) to 9 (smallest). Pixel art compresses well even at the
// fast end; beyond this a large export takes far longer for a few per cent of its size.
constexpr int kLosslessLevel = 6;

}  // namespace

bool InitWebpEncoding(WebPConfig& config, WebPAnimEncoderOptions& options) {
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kLosslessLevel) ||
      !WebPAnimEncoderOptionsInit(&options))
    return false;
  config.exact = 1;
  options.anim_params.loop_count = 0;  // forever
  options.allow_mixed = 0;             // every frame lossless
  return WebPValidateConfig(&config) != 0;
}

}  // namespace flipstrip
