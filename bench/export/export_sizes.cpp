// Each format's file beside what the optimisers people shrink such files with make of the same
// frames (gifsicle -O3 of our GIF; img2webp -lossless -min_size of the frames as PNGs, which keeps
// no colour where alpha is 0 as ours does; apngopt of our APNG), and libwebp's time for many small frames. Not a test:
// the optimisers are Debian's gifsicle, webp and apngopt, which only the benchmark installs.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/export/animation_file.h"
#include "app/export/byte_sink.h"
#include "app/export/cycle_recording.h"
#include "app/export/webp_encoder.h"
#include "engine/cell_source.h"
#include "platform/picture_file.h"

namespace flipstrip::bench {
namespace {

namespace fs = std::filesystem;

constexpr double kGifTarget = 1.05, kWebpTarget = 1.02, kApngTarget = 1.05;
// 65,536 frames at most this many times the time of 6,554.
constexpr double kFramesTimeTarget = 10;

struct Sample {
  std::string name;
  Animation animation;
};

TPixel Rgb(int r, int g, int b) { return 0xFF000000u | TPixel(r) << 16 | TPixel(g) << 8 | TPixel(b); }

// Records a cycle of the strip paint makes as the window plays it: cells of cell × cell, all rows when asked,
// 100 ms apart, over backdrop.
Animation Recorded(void (*paint)(TBitmap&), std::int32_t cellWidth, std::int32_t cellHeight, bool allRows, int zoom,
                   TBackdrop backdrop) {
  TBitmap strip;
  paint(strip);
  PlaySettings play;
  play.SpriteWidth = cellWidth;
  play.SpriteHeight = cellHeight;
  play.Layout.AllRows = allRows;
  play.PauseMs = 100;
  play.Zoom = zoom;
  play.Backdrop = backdrop;
  return RecordCycle(strip, GridCells(play, CountGrid(play, strip.Width(), strip.Height())), play);
}

// A walk of 8 cells of 48 × 48: a figure of a few colours stepping over a still background of
// ground and sky.
void Walk(TBitmap& strip) {
  strip.SetSize(48 * 8, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48 * 8; ++x) {
      const int cell = x / 48, cx = x % 48;
      TPixel pixel = y < 36 ? Rgb(120 + y, 170 + y, 230) : Rgb(90 + (cx * 7 + y * 3) % 13, 60, 30);
      const int body = 18 + (cell % 4), legSwing = (cell % 4 - 2) * 2;
      if (cx >= body && cx < body + 10 && y >= 10 && y < 28) pixel = Rgb(200, 60 + (y % 3) * 20, 40);
      if (cx >= body + 2 && cx < body + 8 && y >= 4 && y < 10) pixel = Rgb(240, 200, 160);
      if (y >= 28 && y < 36 && (cx == body + 2 + legSwing || cx == body + 7 - legSwing)) pixel = Rgb(40, 40, 90);
      strip.ScanLine(y)[x] = pixel;
    }
}

// A sheet of 4 × 3 cells of 32 × 32, each a ball at its own place on a tiled floor.
void Grid(TBitmap& strip) {
  strip.SetSize(4 * 32, 3 * 32);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) {
      const int cell = y / 32 * 4 + x / 32, cx = x % 32, cy = y % 32;
      TPixel pixel = (cx / 8 + cy / 8) % 2 ? Rgb(70, 70, 80) : Rgb(90, 90, 100);
      const int bx = 6 + cell * 2 % 20, by = 6 + cell * 3 % 18, dx = cx - bx, dy = cy - by;
      if (dx * dx + dy * dy < 25) pixel = Rgb(230, 40 + dx * 10 + 50, 40);
      strip.ScanLine(y)[x] = pixel;
    }
}

// A strip of 6 cells of 40 × 40 whose glow fades out from its middle: alpha of every level.
void Translucent(TBitmap& strip) {
  strip.SetSize(6 * 40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 240; ++x) {
      const int cell = x / 40, dx = x % 40 - 20 + cell - 3, dy = y - 20;
      const int distance = dx * dx + dy * dy, alpha = std::max(0, 255 - distance * 255 / (14 + cell) / (14 + cell));
      // Premultiplied, as a strip is held.
      strip.ScanLine(y)[x] = TPixel(alpha) << 24 | TPixel(alpha * 255 / 255) << 16 | TPixel(alpha * 180 / 255) << 8 |
                             TPixel(alpha * 40 / 255);
    }
  strip.SetOpaque(false);
}

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The frames of animation as PNG files, zoomed, and the arguments that hand them to img2webp.
std::string FramesForImg2webp(const Animation& animation, const fs::path& folder) {
  std::string arguments;
  for (std::size_t f = 0; f < animation.Frames().size(); ++f) {
    Animation one(animation.FrameWidth(), animation.FrameHeight(), animation.Transparent(), animation.Zoom());
    one.Append(*animation.Frames()[f].picture, 1000);
    const fs::path frame = folder / ("frame" + std::to_string(f) + ".png");
    WriteAnimationFile(frame.string(), one);
    arguments += " -d " + std::to_string(animation.Frames()[f].durationMs) + " '" + frame.string() + "'";
  }
  return arguments;
}

void PrintRow(const std::string& file, std::uintmax_t ours, std::uintmax_t theirs, const char* tool, double target) {
  if (theirs == 0) {
    std::printf("%-22s %9ju %9s  %-36s (not run)\n", file.c_str(), ours, "-", tool);
    return;
  }
  const double ratio = double(ours) / double(theirs);
  std::printf("%-22s %9ju %9ju  %-36s %6.3fx  <= %.2fx: %s\n", file.c_str(), ours, theirs, tool, ratio, target,
              ratio <= target ? "met" : "MISSED");
}

void CompareSizes(const Sample& sample, const fs::path& folder) {
  const fs::path gif = folder / (sample.name + ".gif"), webp = folder / (sample.name + ".webp"),
                 apng = folder / (sample.name + ".png");
  WriteAnimationFile(gif.string(), sample.animation);
  WriteAnimationFile(webp.string(), sample.animation);
  WriteAnimationFile(apng.string(), sample.animation);
  const fs::path gifsicle = folder / (sample.name + ".gifsicle.gif"), img2webp = folder / (sample.name + ".img2webp.webp"),
                 apngopt = folder / (sample.name + ".apngopt.png");
  Run("gifsicle -O3 '" + gif.string() + "' -o '" + gifsicle.string() + "'");
  const fs::path frames = folder / (sample.name + "-frames");
  fs::create_directory(frames);
  Run("img2webp -loop 0 -lossless -min_size" + FramesForImg2webp(sample.animation, frames) + " -o '" +
      img2webp.string() + "'");
  // apngopt takes a name starting with "/" for an option: it is given names in its folder.
  Run("cd '" + folder.string() + "' && apngopt '" + apng.filename().string() + "' '" + apngopt.filename().string() + "'");
  PrintRow(sample.name + ".gif", SizeOf(gif), SizeOf(gifsicle), "gifsicle -O3", kGifTarget);
  PrintRow(sample.name + ".webp", SizeOf(webp), SizeOf(img2webp), "img2webp -lossless -min_size", kWebpTarget);
  PrintRow(sample.name + ".png", SizeOf(apng), SizeOf(apngopt), "apngopt", kApngTarget);
}

class NullSink : public ByteSink {
 public:
  void Write(std::span<const std::uint8_t>) override {}
};

// Seconds libwebp takes for frames of 4 × 3, each unlike the one before.
double WebpSeconds(std::size_t frames) {
  Animation animation(4, 3, false);
  TBitmap picture;
  picture.SetSize(4, 3);
  for (std::size_t f = 0; f < frames; ++f) {
    for (int at = 0; at < 12; ++at) picture.ScanLine(0)[at] = Rgb(int(f & 0xFF), int(f >> 8 & 0xFF), at * 20);
    animation.Append(picture, 30);
  }
  NullSink sink;
  const auto start = std::chrono::steady_clock::now();
  EncodeWebp(animation, sink);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace flipstrip::bench

int main(int argc, char** argv) {
  using namespace flipstrip;
  using namespace flipstrip::bench;
  std::string pattern = (fs::temp_directory_path() / "flipstrip-export-sizes.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path folder = pattern;

  const std::vector<Sample> samples = [] {
    std::vector<Sample> made;
    made.push_back({"walk48-1x", Recorded(Walk, 48, 48, false, 1, TBackdrop::Colour(clBlack))});
    made.push_back({"walk48-3x", Recorded(Walk, 48, 48, false, 3, TBackdrop::Colour(clBlack))});
    made.push_back({"grid4x3-all-rows", Recorded(Grid, 32, 32, true, 1, TBackdrop::Colour(clBlack))});
    made.push_back({"translucent-checker", Recorded(Translucent, 40, 40, false, 2, TBackdrop::Checker())});
    made.push_back({"sample-2x", Recorded([](TBitmap& strip) { DecodePictureFile(FLIPSTRIP_SAMPLE_STRIP, strip); }, 29,
                                          29, false, 2, TBackdrop::Colour(clBlack))});
    return made;
  }();
  std::printf("%-22s %9s %9s  %-36s %7s  %s\n", "file", "ours", "theirs", "optimiser", "ratio", "target");
  for (const Sample& sample : samples) CompareSizes(sample, folder);

  // The time of many frames: 6,554 and the most a WebP is written with; 65,536, refused before
  // recording, only with --all-frames, for libwebp's own time (minutes).
  const bool all = argc > 1 && std::string(argv[1]) == "--all-frames";
  const double few = WebpSeconds(6554), most = WebpSeconds(16384);
  std::printf("\nWebP of 4x3 frames: 6554 frames %.2f s, 16384 frames %.2f s (%.1fx for 2.5x the frames)\n", few,
              most, most / few);
  if (all) {
    const double many = WebpSeconds(65536);
    std::printf("65536 frames %.2f s: %.1fx the time of 6554, target <= %.0fx: %s\n", many, many / few,
                kFramesTimeTarget, many / few <= kFramesTimeTarget ? "met" : "MISSED");
  } else {
    std::printf("65536 frames: refused before recording (past 16384); --all-frames times libwebp on them\n");
  }
  fs::remove_all(folder);
  return 0;
}
