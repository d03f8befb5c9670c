// What showing one frame costs the window: the copy into the drawing area's surface and the
// repaint of that rectangle, on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/bitmap.h"
#include "platform/qt/paint_box_widget.h"

namespace flipstrip {
namespace {

void BM_Present(benchmark::State& state) {
  const auto side = std::int32_t(state.range(0));
  PaintBoxWidget box;
  box.setFixedSize(397, 302);
  box.show();
  QCoreApplication::processEvents();
  TBitmap frame;
  frame.SetSize(side, side);
  const TRect rect = Rect(0, 0, side, side);
  for (auto _ : state) {
    box.DrawFrame(frame, rect);
    QCoreApplication::processEvents();
  }
}

BENCHMARK(BM_Present)->Arg(29)->Arg(512)->Unit(benchmark::kMicrosecond);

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
