// The tick as the main window runs it, with the grid over the strip view and without it, in the same
// run: the tick, the outline's move and the window's repaint of what changed (the drawing area, and
// with the grid the strip view's two cells), on Qt's offscreen platform. Cells of 29 × 29 and
// 256 × 256 in a sheet of 4 columns and 2 rows, all rows played, in a window wide enough to show
// the whole sheet's width; the grid may cost at most 1.2 × the tick without it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <string>
#include <vector>

#include "bench/support/ratio_table.h"
#include "engine/viewer_state.h"
#include "forms/Flipstrip.h"
#include "forms/application_windows.h"

namespace flipstrip {
namespace {

constexpr int kSides[] = {29, 256};
constexpr const char* kPlain = "Plain";
constexpr const char* kGrid = "Grid";
constexpr double kMaxGridVsPlain = 1.2;

// A sheet of 4 × 2 cells of side × side, each cell in a colour of its own, opened as the strip and
// cut, playing all rows with a pause so long that only the benchmark's own ticks come.
void PlaySheet(int side, bool grid) {
  TMainForm& form = *MainForm;
  if (form.Timer_Game.Enabled()) form.BitBtn2Click();
  Viewer.StripBitmap.SetSize(side * 4, side * 2);
  for (int y = 0; y < side * 2; ++y)
    for (int x = 0; x < side * 4; ++x) Viewer.StripBitmap.ScanLine(y)[x] = PixelOf(0x203040 + 0x101010 * TColor(x / side + y / side * 4));
  Viewer.StripWidth = side * 4;
  Viewer.StripHeight = side * 2;
  form.Image->SetSizeInPixels(Viewer.StripWidth, Viewer.StripHeight);
  form.EWidth->setText(QString::number(side));
  form.EHeight->setText(QString::number(side));
  form.Edit1->setText("1000000");
  form.BitBtn3Click();
  if (!form.N9->isChecked()) form.N9->trigger();
  if (form.N10->isChecked() != grid) form.N10->trigger();
  form.BitBtn2Click();
  QCoreApplication::processEvents();
}

// One tick as the window's loop runs it: the timer's handler, then the repaint of what it changed.
// Not inlined, so that a profiler can count it alone.
[[gnu::noinline]] void TickAndRepaint() {
  MainForm->Timer_GameTimer();
  QCoreApplication::processEvents();
}

void TickInTheWindow(benchmark::State& state, int side, bool grid) {
  PlaySheet(side, grid);
  for (auto _ : state) TickAndRepaint();
}

}  // namespace
}  // namespace flipstrip

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const flipstrip::ApplicationWindows windows;
  flipstrip::MainForm->resize(1400, flipstrip::MainForm->height());
  flipstrip::MainForm->show();
  QCoreApplication::processEvents();

  for (const int side : flipstrip::kSides)
    for (const bool grid : {false, true})
      benchmark::RegisterBenchmark((std::string(grid ? flipstrip::kGrid : flipstrip::kPlain) + "/" + std::to_string(side)).c_str(),
                                   [side, grid](benchmark::State& state) { flipstrip::TickInTheWindow(state, side, grid); })
          ->Unit(benchmark::kMicrosecond);
  std::vector<flipstrip::bench::RatioRow> rows;
  for (const int side : flipstrip::kSides) {
    const std::string name = std::to_string(side);
    rows.push_back({name + " x " + name + " cells", flipstrip::kGrid, flipstrip::kPlain, name, flipstrip::kMaxGridVsPlain});
  }
  benchmark::Initialize(&argc, argv);
  flipstrip::bench::RatioTableReporter reporter(std::move(rows));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatios();
  return 0;
}
