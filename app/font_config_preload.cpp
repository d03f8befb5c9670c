#include "app/font_config_preload.h"

#include <fontconfig/fontconfig.h>

namespace flipstrip {

std::jthread PreloadFontConfig() {
  // Should the configuration be unreadable, Qt meets the same failure later and handles it as usual.
  return std::jthread([] { FcInit(); });
}

}  // namespace flipstrip
