// The largest strip, 32768 × 2048 at 24 bits, opened through the main window: from the call to
// open it to the strip view painted, on a first load (over the sample), a second (over a strip of
// its own size, decoded into fresh memory: no second copy of a strip is kept to decode into) and a
// third (into the buffer the second gave back), with the peak resident memory of each; beside
// reading the file and touching 256 MiB of fresh memory in the same run. Then a 4096 × 256 strip
// saved over while open: from the change on disk to the new strip view painted.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/file_watch.h"
#include "engine/viewer_state.h"
#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "platform/pixel_buffer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 32768;
constexpr int kHeight = 2048;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Put32(std::vector<char>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

// A bottom-up 24-bit BMP whose rows hold a changing pattern, so no page of it is a copy of another.
// Written in place, as an editor saving over the file does; seed changes every pixel.
std::string WriteStrip(const QString& path, int width, int height, int seed) {
  std::vector<char> header(54, 0);
  header[0] = 'B';
  header[1] = 'M';
  Put32(header, 10, 54);
  Put32(header, 14, 40);
  Put32(header, 18, std::uint32_t(width));
  Put32(header, 22, std::uint32_t(height));
  Put32(header, 26, 1 | 24 << 16);
  std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
  out.write(header.data(), std::streamsize(header.size()));
  std::vector<char> row(std::size_t(width) * 3);  // a multiple of 4 bytes: no padding
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = char(i * 7 + std::size_t(y) * 13 + std::size_t(seed));
    out.write(row.data(), std::streamsize(row.size()));
  }
  return path.toStdString();
}

// A line of /proc/self/status in MiB: VmRSS, resident now; VmHWM, its high-water mark since the
// last reset.
double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}
double PeakResidentMiB() { return StatusMiB("VmHWM"); }

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double ReadFileMs(const std::string& path) {
  const Clock::time_point start = Clock::now();
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(std::size_t{1} << 20);
  while (::read(descriptor, buffer.data(), buffer.size()) > 0) {
  }
  ::close(descriptor);
  return MsSince(start);
}

double TouchFreshMs() {
  const std::size_t pixels = std::size_t(kWidth) * kHeight;
  const Clock::time_point start = Clock::now();
  flipstrip::PixelBuffer buffer(pixels);
  std::memset(buffer.data(), 1, pixels * sizeof(flipstrip::TPixel));
  return MsSince(start);
}

double OpenAndPaintMs(const std::string& path) {
  const Clock::time_point start = Clock::now();
  flipstrip::MainForm->OpenStrip(path);
  if (!QTest::qWaitFor([] { return !flipstrip::MainForm->Loading(); }, 60000)) {
    std::fprintf(stderr, "the load did not finish within a minute\n");
    std::exit(1);
  }
  flipstrip::MainForm->Image->repaint();
  return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const std::string path = WriteStrip(folder.filePath("largest.bmp"), kWidth, kHeight, 0);
  const flipstrip::ApplicationWindows windows;
  flipstrip::MainForm->show();
  QCoreApplication::processEvents();

  const double read = ReadFileMs(path);  // and the file is in the page cache for the loads
  const double touch = TouchFreshMs();
  const double baseline = StatusMiB("VmRSS");
  ResetPeakResident();
  const double first = OpenAndPaintMs(path);
  const double firstPeak = PeakResidentMiB();
  ResetPeakResident();
  const double second = OpenAndPaintMs(path);
  const double secondPeak = PeakResidentMiB();
  ResetPeakResident();
  const double third = OpenAndPaintMs(path);
  const double thirdPeak = PeakResidentMiB();
  const bool loaded = flipstrip::Viewer.StripWidth == kWidth;

  // A save over the opened file shows once the changes have been quiet for FileWatch::kQuietMs.
  const QString edited = folder.filePath("edited.bmp");
  OpenAndPaintMs(WriteStrip(edited, 4096, 256, 0));
  const flipstrip::TPixel before = flipstrip::Viewer.StripBitmap.PixelAt(0, 0);
  const Clock::time_point saved = Clock::now();
  WriteStrip(edited, 4096, 256, 1);
  const bool reloaded = QTest::qWaitFor([&] { return flipstrip::Viewer.StripBitmap.PixelAt(0, 0) != before; }, 5000);
  flipstrip::MainForm->Image->repaint();
  const double reload = MsSince(saved);

  constexpr double kPixelsMiB = 256.0;
  std::printf("the largest strip, %d x %d at 24 bits (%s):\n", kWidth, kHeight, loaded ? "loaded" : "NOT LOADED");
  std::printf("  reading the file (192 MiB, cached)    %7.0f ms\n", read);
  std::printf("  touching 256 MiB of fresh memory      %7.0f ms\n", touch);
  std::printf("  first load, open to strip view painted %6.0f ms (target 518 ms)\n", first);
  std::printf("  second load, into fresh memory         %6.0f ms\n", second);
  std::printf("  third load, into the second's buffer   %6.0f ms (target 600 ms)\n", third);
  std::printf("  resident memory before loading        %7.0f MiB\n", baseline);
  // Beside each peak, the same less the program's own memory before loading, which is mostly
  // Qt's code pages: what the strips themselves take.
  const auto peak = [&](const char* load, double mib, const char* target) {
    std::printf("  peak resident, %-22s %5.0f MiB = %.2f x the pixels, %.2f x less the program%s\n", load, mib,
                mib / kPixelsMiB, (mib - baseline) / kPixelsMiB, target);
  };
  peak("first load", firstPeak, " (target 1.15 x)");
  peak("second load", secondPeak, " (target 2.05 x)");
  peak("third load", thirdPeak, "");
  std::printf("a 4096 x 256 strip saved over while open (%s):\n", reloaded ? "reloaded" : "NOT RELOADED");
  std::printf("  from the save to the strip view painted %5.0f ms, of which %d ms the wait for quiet\n", reload,
              flipstrip::FileWatch::kQuietMs);
  return loaded && reloaded ? 0 : 1;
}
