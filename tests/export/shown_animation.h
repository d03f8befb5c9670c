#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/export/animation.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

// What the export tests share: animations made from a pixel rule, and written files decoded by
// their own library's decoder into what a viewer shows.
namespace flipstrip::testing {

// The pixel (x, y) of frame f.
using FramePixels = std::function<TPixel(int f, int x, int y)>;

// An animation of one frame per duration, each frame's pixels by the rule, at the zoom factor; the
// rule must make consecutive frames differ, or Append merges them.
Animation MakeAnimation(std::int32_t width, std::int32_t height, bool transparent,
                        const std::vector<std::uint64_t>& durationsMs, const FramePixels& pixel, int zoom = 1);

// A written animation as a viewer shows it: every frame composited over what the frames before it
// left, as straight 0xAARRGGBB (0 where nothing shows), with its delay.
struct ShownAnimation {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::vector<TPixel>> frames;
  std::vector<std::uint32_t> delays;  // centiseconds in a GIF, milliseconds in a WebP or APNG
  // A GIF's: the rectangle of the screen each image covers, in the file's pixels.
  std::vector<TRect> areas;
  bool loopsForever = false;
  // A GIF's: a global colour map, and no frame with one of its own.
  bool onePalette = false;
  int paletteSize = 0;
};

// giflib's DGifSlurp, composited by each frame's disposal.
ShownAnimation ShowGif(const std::string& path);
// libwebp's animation decoder.
ShownAnimation ShowWebp(const std::string& path);
// Pillow's APNG reader (tests/export/show_apng.py).
ShownAnimation ShowApng(const std::string& path);
// ShowGif for a name ending in ".gif", ShowWebp for ".webp", ShowApng for any other.
ShownAnimation ShowAnimationFile(const std::string& path);

// Whether every chunk of a PNG file has the CRC of its type and data, up to IEND and nothing after.
::testing::AssertionResult ChunksCheckOut(const std::string& path);

// A PNG's default image as libpng reads a still picture, straight 0xAARRGGBB, rows top-down; empty
// when libpng cannot read it.
std::vector<TPixel> StillPng(const std::string& path, std::int32_t& width, std::int32_t& height);

// The pixel shown at (x, y) of frame f.
inline TPixel ShownAt(const ShownAnimation& shown, std::size_t f, int x, int y) {
  return shown.frames.at(f).at(std::size_t(y) * std::size_t(shown.width) + std::size_t(x));
}

// The largest difference of one channel (alpha included) between two pixels.
int ChannelDistance(TPixel a, TPixel b);

}  // namespace flipstrip::testing
