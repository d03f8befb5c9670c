// The tick (one fill and two copies) beside three memcpys of the frame's bytes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/playback.h"

namespace flipstrip {
namespace {

class NullText : public TextControl {
 public:
  explicit NullText(std::string text) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

class NullButton : public EnableControl {
 public:
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  bool enabled_ = true;
};

class NullBackend : public TimerBackend {
 public:
  void Start(std::uint32_t) override {}
  void Stop() override {}
};

// Copies each frame into a surface of its own, as the window's drawing area does.
class SurfaceArea : public DrawingArea {
 public:
  explicit SurfaceArea(std::int32_t side) { surface_.SetSize(side, side); }
  void DrawFrame(const TBitmap& frame, const TRect& rect) override {
    surface_.Canvas().CopyRect(rect, frame.Canvas(), rect);
    benchmark::DoNotOptimize(surface_.ScanLine(0));
  }
  void RequestWidth(std::int32_t) override {}
  void RequestHeight(std::int32_t) override {}

 private:
  TBitmap surface_;
};

constexpr int kCells = 4;

void BM_Tick(benchmark::State& state) {
  const auto side = std::int32_t(state.range(0));
  const std::string sideText = std::to_string(side);
  ViewerState viewer;
  viewer.StripBitmap.SetSize(side * kCells, side);
  viewer.StripWidth = side * kCells;
  viewer.StripHeight = side;
  NullText width(sideText), height(sideText), pause("30"), delay("0"), count("");
  NullButton button;
  NullBackend backend;
  TTimer timer(backend, 30);
  SurfaceArea area(side);
  Playback playback(viewer, PlaybackControls{width, height, pause, delay, count, button, timer, area});
  playback.StartOrStop();
  for (auto _ : state) playback.Tick();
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
