#include "export_bench_animations.h"

#include "app/export/cycle_recording.h"
#include "engine/cell_source.h"
#include "platform/picture_file.h"

namespace flipstrip::bench {

namespace {

constexpr std::uint32_t kPauseMs = 30;

// Cells of cell × cell, played with the designed settings at zoom, and the cycle recorded.
BenchAnimation Recorded(std::string name, std::unique_ptr<ViewerState> state, std::int32_t cell, int zoom) {
  state->StripWidth = state->StripBitmap.Width();
  state->StripHeight = state->StripBitmap.Height();
  state->SpriteWidth = state->SpriteHeight = cell;
  state->PauseMs = kPauseMs;
  state->Zoom = zoom;
  state->Counted = CountGrid(*state, state->StripWidth, state->StripHeight);
  state->SpriteCount = CellsPlayed(state->Layout, state->Counted);
  Animation animation = RecordCycle(*state);
  return {std::move(name), std::move(state), kPauseMs, zoom, std::move(animation)};
}

BenchAnimation SampleStrip() {
  auto state = std::make_unique<ViewerState>();
  DecodePictureFile(FLIPSTRIP_SAMPLE_STRIP, state->StripBitmap);
  return Recorded("sample", std::move(state), 29, 1);
}

// Pixel art as a sprite sheet has it: flat bands behind, and a dithered ball of 16 colours that
// rolls across, 48 colours in all.
TPixel ArtPixel(int frame, int x, int y) {
  const auto colour = [](int k) { return 0xFF000000u | TPixel(k * 5) << 16 | TPixel(255 - k * 5) << 8 | TPixel(k * 37 & 0xFF); };
  const int dx = x - (40 + frame * 3), dy = y - 128;
  if (dx * dx + dy * dy < 50 * 50) return colour(16 + int((std::uint32_t(x * 7 + y * 13 + frame) * 2654435761u) >> 28));
  return colour(y / 16);
}

BenchAnimation ZoomedArt() {
  constexpr std::int32_t kCell = 256;
  constexpr int kCells = 64;
  auto state = std::make_unique<ViewerState>();
  state->StripBitmap.SetSize(kCell * kCells, kCell);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell * kCells; ++x) state->StripBitmap.ScanLine(y)[x] = ArtPixel(x / kCell, x % kCell, y);
  return Recorded("art256x4", std::move(state), kCell, 4);
}

}  // namespace

std::vector<BenchAnimation> MakeBenchAnimations() {
  std::vector<BenchAnimation> animations;
  animations.push_back(SampleStrip());
  animations.push_back(ZoomedArt());
  return animations;
}

}  // namespace flipstrip::bench
