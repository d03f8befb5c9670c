#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/pixel_buffer.h"

namespace flipstrip {

// A premultiplied 0xAARRGGBB pixel with straight alpha, as GIF and WebP files store colours: each
// channel divided by the alpha, round(c × 255 / a). Alpha 0 gives 0; a channel above its alpha,
// which no premultiplied pixel has, gives 255.
inline TPixel StraightAlpha(TPixel premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0xFF) return premultiplied;
  if (alpha == 0) return 0;
  const auto channel = [alpha](std::uint32_t value) {
    return std::min<std::uint32_t>(0xFF, (value * 0xFF + alpha / 2) / alpha);
  };
  return alpha << 24 | channel(premultiplied >> 16 & 0xFF) << 16 | channel(premultiplied >> 8 & 0xFF) << 8 |
         channel(premultiplied & 0xFF);
}

}  // namespace flipstrip
