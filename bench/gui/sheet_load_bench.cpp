// A sprite tool's data file of 1,000 frames (some 250 kB of JSON) over a 4096 × 4096 PNG opened
// through the main window, from the call to open it to the strip view painted with the sheet
// playing, beside the picture alone opened the same way, in interleaved runs of the same process.
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/viewer_state.h"
#include "forms/Flipstrip.h"
#include "forms/application_windows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 4096;
constexpr int kFrames = 1000;
constexpr int kRuns = 15;

// A PNG with an alpha channel, as sprite tools write sheets, whose rows hold a changing pattern.
void WritePicture(const QString& path) {
  QImage image(kSide, kSide, QImage::Format_ARGB32);
  for (int y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSide; ++x) row[x] = qRgba(x * 7 + y * 13, x ^ y, x * y, 255 - (x + y) % 256);
  }
  image.save(path, "PNG");
}

// Aseprite's hash layout: 1,000 trimmed frames of 128 × 128 on a 40 × 25 grid, with ten tags.
void WriteData(const std::string& path, const std::string& image) {
  std::string json = R"({"frames":{)";
  for (int f = 0; f < kFrames; ++f) {
    const int x = f % 32 * 128, y = f / 32 * 128;
    json += (f ? ",\n" : "") + std::string(R"("hero )") + std::to_string(f) + R"(.aseprite":{"frame":{"x":)" +
            std::to_string(x) + R"(,"y":)" + std::to_string(y) +
            R"(,"w":120,"h":124},"rotated":false,"trimmed":true,"spriteSourceSize":{"x":4,"y":2,"w":120,"h":124},)"
            R"("sourceSize":{"w":128,"h":128},"duration":)" +
            std::to_string(60 + f % 5 * 20) + "}";
  }
  json += R"(},"meta":{"app":"https://www.aseprite.org/","image":")" + image +
          R"(","format":"RGBA8888","size":{"w":4096,"h":4096},"scale":"1","frameTags":[)";
  for (int t = 0; t < 10; ++t)
    json += (t ? "," : "") + std::string(R"({"name":"anim )") + std::to_string(t) + R"(","from":)" +
            std::to_string(t * 100) + R"(,"to":)" + std::to_string(t * 100 + 99) + R"(,"direction":"pingpong"})";
  json += "]}}\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << json;
}

// Waits in an event loop that ends as the open does, not by polling, whose sleeps would round
// every figure up to their step.
double OpenAndPaintMs(const std::string& path) {
  QEventLoop loop;
  QObject::connect(&flipstrip::MainForm->Loader(), &flipstrip::StripLoader::OpeningChanged, &loop,
                   [&loop](bool opening) {
                     if (!opening) loop.quit();
                   });
  QTimer::singleShot(60000, &loop, [] {
    std::fprintf(stderr, "the load did not finish within a minute\n");
    std::exit(1);
  });
  const Clock::time_point start = Clock::now();
  flipstrip::MainForm->OpenStrip(path);
  loop.exec();
  flipstrip::MainForm->Image->repaint();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const std::string picture = folder.filePath("hero.png").toStdString();
  const std::string data = folder.filePath("hero.json").toStdString();
  WritePicture(QString::fromStdString(picture));
  WriteData(data, "hero.png");
  const flipstrip::ApplicationWindows windows;
  flipstrip::MainForm->show();
  QCoreApplication::processEvents();

  OpenAndPaintMs(picture);  // the files in the page cache, the buffers made once
  OpenAndPaintMs(data);
  std::vector<double> alone, sheet;
  bool played = true;
  for (int run = 0; run < kRuns; ++run) {
    alone.push_back(OpenAndPaintMs(picture));
    played = played && !flipstrip::Viewer.Sheet;
    sheet.push_back(OpenAndPaintMs(data));
    played = played && flipstrip::Viewer.Sheet && flipstrip::Viewer.SpriteCount == kFrames;
  }
  const double pictureMs = Median(alone), sheetMs = Median(sheet);
  std::printf("a data file of %d frames (%lld bytes) over a %d x %d picture, %d interleaved runs (%s):\n", kFrames,
              static_cast<long long>(std::ifstream(data, std::ios::ate | std::ios::binary).tellg()), kSide, kSide,
              kRuns, played ? "played" : "NOT PLAYED");
  std::printf("  the picture alone, open to strip view painted  %7.1f ms (median)\n", pictureMs);
  std::printf("  the data file with its picture                 %7.1f ms (median)\n", sheetMs);
  std::printf("  ratio                                          %7.3f x (target 1.05 x)\n", sheetMs / pictureMs);
  return played ? 0 : 1;
}
