// What showing one frame costs the window: the copy into the drawing area's surface and the
// repaint of that rectangle, on Qt's offscreen platform; and the tick presenting into the area at
// a zoom, beside a memcpy of the zoomed frame's bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <string>
#include <vector>

#include "engine/playback.h"
#include "platform/bitmap.h"
#include "platform/qt/paint_box_widget.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip {
namespace {

using testing::FakeButton;
using testing::FakeText;
using testing::FakeTimerBackend;

constexpr int kBenchZoom = 4;

void ShowArea(PaintBoxWidget& box) {
  box.setFixedSize(397, 302);
  box.show();
  QCoreApplication::processEvents();
}

void BM_Present(benchmark::State& state) {
  const auto side = std::int32_t(state.range(0));
  PaintBoxWidget box;
  ShowArea(box);
  TBitmap frame;
  frame.SetSize(side, side);
  const TRect rect = Rect(0, 0, side, side);
  for (auto _ : state) {
    box.DrawFrame(frame, rect);
    QCoreApplication::processEvents();
  }
}

// The tick of a strip of side × side cells into the window's drawing area at 4×. With repaint, the
// window's loop also paints the rectangle before the next tick, as it does when the tick is timed.
void TickAtZoom(benchmark::State& state, bool repaint) {
  const auto side = std::int32_t(state.range(0));
  const std::string sideText = std::to_string(side);
  ViewerState viewer;
  viewer.StripBitmap.SetSize(side * 4, side);
  viewer.StripWidth = side * 4;
  viewer.StripHeight = side;
  FakeText width(sideText), height(sideText), pause("30"), delay("0"), count("");
  FakeButton button;
  FakeTimerBackend backend;
  TTimer timer(backend, 30);
  PaintBoxWidget box;
  ShowArea(box);
  box.SetZoom(kBenchZoom);
  Playback playback(viewer, PlaybackControls{width, height, pause, delay, count, button, timer, box});
  playback.StartOrStop();
  for (auto _ : state) {
    playback.Tick();
    if (repaint) QCoreApplication::processEvents();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(side) * side * kBenchZoom * kBenchZoom * 4);
}

void BM_TickAtZoom4(benchmark::State& state) { TickAtZoom(state, false); }
void BM_TickAtZoom4WithRepaint(benchmark::State& state) { TickAtZoom(state, true); }

void BM_MemcpyZoomedFrame(benchmark::State& state) {
  const auto bytes = std::size_t(state.range(0)) * std::size_t(state.range(0)) * kBenchZoom * kBenchZoom * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}

BENCHMARK(BM_Present)->Arg(29)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAtZoom4)->Arg(29)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickAtZoom4WithRepaint)->Arg(29)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyZoomedFrame)->Arg(29)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flipstrip

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
