#include "app/export/webp_settings.h"

namespace flipstrip {

bool InitWebpEncoding(WebPConfig& config, WebPAnimEncoderOptions& options) {
  if (!WebPConfigInit(&config) || !WebPAnimEncoderOptionsInit(&options)) return false;
  // libwebp's greatest lossless effort.
  config.lossless = 1;
  config.method = 6;
  config.quality = 100;
  config.exact = 1;
  options.anim_params.loop_count = 0;  // forever
  options.allow_mixed = 0;             // every frame lossless
  // Each frame's rectangle, disposal and blending chosen by the size they encode to, as img2webp's
  // -min_size does; it also leaves out key frames.
  options.minimize_size = 1;
  return WebPValidateConfig(&config) != 0;
}

}  // namespace flipstrip
