// The tick (one fill and two copies) beside three memcpys of the frame's bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/playback.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip {
namespace {

using testing::FakeButton;
using testing::FakeDrawingArea;
using testing::FakeText;
using testing::FakeTimerBackend;

constexpr int kCells = 4;

void BM_Tick(benchmark::State& state) {
  const auto side = std::int32_t(state.range(0));
  const std::string sideText = std::to_string(side);
  ViewerState viewer;
  viewer.StripBitmap.SetSize(side * kCells, side);
  viewer.StripWidth = side * kCells;
  viewer.StripHeight = side;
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

BENCHMARK(BM_Tick)->Arg(29)->Arg(256)->Arg(1024);
BENCHMARK(BM_ThreeMemcpys)->Arg(29)->Arg(256)->Arg(1024);

}  // namespace
}  // namespace flipstrip
