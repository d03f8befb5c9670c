// The tick (one fill and two copies) beside three memcpys of the frame's bytes, in the same run; the
// tick over the checkerboard, with an opaque strip and with a half transparent one, beside the tick
// over black with an opaque strip, as every tick was before a backdrop could be chosen; and drawing
// a frame with transparency with BlendRect beside the plain CopyRect of the same rectangle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio_table.h"
#include "engine/playback.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip {
namespace {

using testing::FakeButton;
using testing::FakeDrawingArea;
using testing::FakeText;
using testing::FakeTimerBackend;

constexpr int kCells = 4;

constexpr int kSides[] = {29, 256, 1024};
constexpr const char* kTick = "Tick";                // over black, an opaque strip
constexpr const char* kChecker = "Checker";          // over the checkerboard, an opaque strip
constexpr const char* kTranslucent = "Translucent";  // over the checkerboard, a half transparent strip
constexpr double kMaxOpaqueVsTick = 1.05;
constexpr double kMaxTranslucentVsTick = 1.5;

void Tick(benchmark::State& state, std::int32_t side, TBackdrop backdrop, bool translucent) {
  const std::string sideText = std::to_string(side);
  ViewerState viewer;
  viewer.StripBitmap.SetSize(side * kCells, side);
  if (translucent) {
    for (std::int32_t y = 0; y < side; ++y)
      for (std::int32_t x = 0; x < side * kCells; ++x) viewer.StripBitmap.ScanLine(y)[x] = 0x80000000u | TPixel(x % 0x81);
    viewer.StripBitmap.SetOpaque(false);
  }
  viewer.StripWidth = side * kCells;
  viewer.StripHeight = side;
  viewer.Backdrop = backdrop;
  FakeText width(sideText), height(sideText), pause("30"), delay("0"), count("");
  FakeButton button;
  FakeTimerBackend backend;
  TTimer timer(backend, 30);
  // An area as large as the frame, so the whole frame is presented, as a large enough window would.
  FakeDrawingArea area(side, side);
  Playback playback(viewer, PlaybackControls{width, height, pause, delay, count, button, timer, area});
  playback.StartOrStop();
  for (auto _ : state) {
    playback.Tick();
    benchmark::DoNotOptimize(area.surface.ScanLine(0));
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(side) * side * 4 * 3);
}

void BM_ThreeMemcpys(benchmark::State& state) {
  const auto bytes = std::size_t(state.range(0)) * std::size_t(state.range(0)) * 4;
  std::vector<unsigned char> blank(bytes, 0), strip(bytes * kCells, 1), frame(bytes, 2), surface(bytes, 3);
  std::size_t cell = 0;
  for (auto _ : state) {
    std::memcpy(frame.data(), blank.data(), bytes);
    std::memcpy(frame.data(), strip.data() + cell * bytes, bytes);
    std::memcpy(surface.data(), frame.data(), bytes);
    benchmark::DoNotOptimize(surface.data());
    cell = (cell + 1) % kCells;
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes) * 3);
}

// How the frame's pixels are made.
enum class Frame {
  kTranslucent,  // every pixel half transparent (alpha 0x80): no shortcut applies
  kSprite,       // a disc, opaque, on a transparent ground, with a half transparent rim
};

TPixel FramePixel(Frame kind, std::int32_t x, std::int32_t y, std::int32_t side) {
  const TPixel grey = TPixel(x * 3 + y) % 0x81 * 0x010101u;
  if (kind == Frame::kTranslucent) return 0x80000000u | grey;
  const std::int64_t dx = 2 * x + 1 - side, dy = 2 * y + 1 - side, radius = side - 2;
  const std::int64_t distance = dx * dx + dy * dy;
  if (distance < (radius - 2) * (radius - 2)) return 0xFF000000u | grey;
  return distance < radius * radius ? 0x80000000u | grey : 0;
}

// A frame of side × side drawn onto a surface of its size with BlendRect, or copied as it is.
void DrawFrame(benchmark::State& state, Frame kind, bool blend) {
  const auto side = std::int32_t(state.range(0));
  TBitmap frame, surface;
  frame.SetSize(side, side);
  for (std::int32_t y = 0; y < side; ++y)
    for (std::int32_t x = 0; x < side; ++x) frame.ScanLine(y)[x] = FramePixel(kind, x, y, side);
  frame.SetOpaque(false);
  surface.SetSize(side, side);
  surface.Canvas().Brush.Color = 0x336699;
  surface.Canvas().FillRect(Rect(0, 0, side, side));
  const TRect whole = Rect(0, 0, side, side);
  for (auto _ : state) {
    if (blend)
      surface.Canvas().BlendRect(whole, frame.Canvas(), whole);
    else
      surface.Canvas().CopyRect(whole, frame.Canvas(), whole);
    benchmark::DoNotOptimize(surface.ScanLine(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(side) * side * 4);
}

void BM_BlendRectTranslucent(benchmark::State& state) { DrawFrame(state, Frame::kTranslucent, true); }
void BM_BlendRectSprite(benchmark::State& state) { DrawFrame(state, Frame::kSprite, true); }
void BM_CopyRect(benchmark::State& state) { DrawFrame(state, Frame::kTranslucent, false); }

BENCHMARK(BM_ThreeMemcpys)->Arg(29)->Arg(256)->Arg(1024);
BENCHMARK(BM_BlendRectTranslucent)->Arg(29)->Arg(256)->Arg(1024);
BENCHMARK(BM_BlendRectSprite)->Arg(29)->Arg(256)->Arg(1024);
BENCHMARK(BM_CopyRect)->Arg(29)->Arg(256)->Arg(1024);

}  // namespace
}  // namespace flipstrip

int main(int argc, char** argv) {
  using namespace flipstrip;
  std::vector<bench::RatioRow> rows;
  for (const int side : kSides) {
    const std::string name = std::to_string(side);
    const auto add = [&](const char* kind, TBackdrop backdrop, bool translucent) {
      benchmark::RegisterBenchmark((std::string(kind) + "/" + name).c_str(), [=](benchmark::State& state) {
        Tick(state, side, backdrop, translucent);
      });
    };
    add(kTick, TBackdrop::Colour(clBlack), false);
    add(kChecker, TBackdrop::Checker(), false);
    add(kTranslucent, TBackdrop::Checker(), true);
    const std::string cells = name + " x " + name;
    rows.push_back({"checkerboard, opaque, " + cells, kChecker, kTick, name, kMaxOpaqueVsTick});
    rows.push_back({"checkerboard, translucent, " + cells, kTranslucent, kTick, name, kMaxTranslucentVsTick});
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioTableReporter reporter(std::move(rows));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatios();
  return 0;
}
