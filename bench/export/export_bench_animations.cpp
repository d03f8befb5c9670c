#include "export_bench_animations.h"

#include "platform/picture_file.h"
#include "platform/pixel_zoom.h"

namespace flipstrip::bench {

namespace {

constexpr std::uint64_t kPauseMs = 30;

Animation SampleStrip() {
  constexpr std::int32_t kCell = 29;
  constexpr int kCells = 18;
  TBitmap strip;
  DecodePictureFile(FLIPSTRIP_SAMPLE_STRIP, strip);
  Animation animation(kCell, kCell, false);
  TBitmap cell;
  cell.SetSize(kCell, kCell);
  for (int index = 0; index < kCells; ++index) {
    cell.Canvas().CopyRect(Rect(0, 0, kCell, kCell), strip.Canvas(), Rect(index * kCell, 0, (index + 1) * kCell, kCell));
    animation.Append(cell, kPauseMs);
  }
  return animation;
}

// Pixel art as a sprite sheet has it: flat bands behind, and a dithered ball of 16 colours that
// rolls across, 48 colours in all.
TPixel ArtPixel(int frame, int x, int y) {
  const auto colour = [](int k) { return 0xFF000000u | TPixel(k * 5) << 16 | TPixel(255 - k * 5) << 8 | TPixel(k * 37 & 0xFF); };
  const int dx = x - (40 + frame * 3), dy = y - 128;
  if (dx * dx + dy * dy < 50 * 50) return colour(16 + int((std::uint32_t(x * 7 + y * 13 + frame) * 2654435761u) >> 28));
  return colour(y / 16);
}

Animation ZoomedArt() {
  constexpr std::int32_t kCell = 256;
  constexpr int kCells = 64;
  constexpr int kZoom = 4;
  Animation animation(kCell * kZoom, kCell * kZoom, false);
  TBitmap cell, zoomed;
  cell.SetSize(kCell, kCell);
  zoomed.SetSize(kCell * kZoom, kCell * kZoom);
  for (int index = 0; index < kCells; ++index) {
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) cell.ScanLine(y)[x] = ArtPixel(index, x, y);
    CopyRectZoomed(zoomed, cell, Rect(0, 0, kCell, kCell), kZoom);
    animation.Append(zoomed, kPauseMs);
  }
  return animation;
}

}  // namespace

std::vector<BenchAnimation> MakeBenchAnimations() {
  std::vector<BenchAnimation> animations;
  animations.push_back({"sample", SampleStrip()});
  animations.push_back({"art256x4", ZoomedArt()});
  return animations;
}

}  // namespace flipstrip::bench
