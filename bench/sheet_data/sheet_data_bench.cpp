// Opening a sheet through its data file: the data of 1,000 frames (some 250 kB of JSON, as Aseprite
// writes it) and its 4096 × 4096 picture, beside opening the picture alone, both from files in the
// same run; the closing table gives the medians and whether the data kept within its share.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/png/png_bench_files.h"
#include "bench/support/ratio_table.h"
#include "platform/picture_file.h"
#include "platform/sheet_data/sheet_data_reader.h"

namespace flipstrip::bench {
namespace {

// Opening the data and its picture against opening the picture alone.
constexpr double kTargetWithData = 1.05;

constexpr const char* kPicture = "Picture";
constexpr const char* kPictureAndData = "PictureAndData";
constexpr const char* kData = "Data";
constexpr const char* kFile = "sheet";

constexpr int kFrames = 1000;
constexpr int kFrameSize = 64;  // 64 frames a row of the 4096-pixel picture

// 1,000 frames in Aseprite's hash layout, pretty-printed as it writes them, and a tag every 50.
std::string SheetJson() {
  std::string text = "{ \"frames\": {\n";
  char entry[512];
  for (int i = 0; i < kFrames; ++i) {
    const int x = i % 64 * kFrameSize, y = i / 64 * kFrameSize;
    std::snprintf(entry, sizeof entry,
                  "   \"hero %d.aseprite\": {\n    \"frame\": { \"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d },\n"
                  "    \"rotated\": false,\n    \"trimmed\": true,\n"
                  "    \"spriteSourceSize\": { \"x\": 3, \"y\": 5, \"w\": %d, \"h\": %d },\n"
                  "    \"sourceSize\": { \"w\": 72, \"h\": 72 },\n    \"duration\": %d\n   }%s\n",
                  i, x, y, kFrameSize, kFrameSize, kFrameSize, kFrameSize, 60 + i % 7 * 10, i + 1 < kFrames ? "," : "");
    text += entry;
  }
  text += " },\n \"meta\": {\n  \"app\": \"https://www.aseprite.org/\",\n  \"version\": \"1.3.7-x64\",\n"
          "  \"image\": \"hero.png\",\n  \"format\": \"RGBA8888\",\n  \"size\": { \"w\": 4096, \"h\": 4096 },\n"
          "  \"scale\": \"1\",\n  \"frameTags\": [\n";
  for (int tag = 0; tag < kFrames / 50; ++tag) {
    std::snprintf(entry, sizeof entry,
                  "   { \"name\": \"move %d\", \"from\": %d, \"to\": %d, \"direction\": \"pingpong\", \"repeat\": \"2\", "
                  "\"color\": \"#000000ff\" }%s\n",
                  tag, tag * 50, tag * 50 + 49, tag + 1 < kFrames / 50 ? "," : "");
    text += entry;
  }
  text += "  ]\n }\n}\n";
  return text;
}

void Write(const std::filesystem::path& path, const void* bytes, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), std::streamsize(size));
}

// The two files in a folder of their own, made once.
struct SheetFiles {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "flipstrip-sheet-data-bench";
  std::string data = (folder / "hero.json").string();
  std::string picture = (folder / "hero.png").string();
  std::size_t dataBytes = 0;

  SheetFiles() {
    std::filesystem::create_directories(folder);
    const std::string json = SheetJson();
    dataBytes = json.size();
    Write(data, json.data(), json.size());
    for (const PngBenchFile& file : MakePngBenchFiles())
      if (file.name == "rgba8_4096") Write(picture, file.bytes.data(), file.bytes.size());
  }
  ~SheetFiles() { std::filesystem::remove_all(folder); }
};

const SheetFiles& Files() {
  static const SheetFiles files;
  return files;
}

// The output bitmaps are reused across iterations, as a repeated load reuses its buffer.
void Picture(benchmark::State& state) {
  TBitmap picture;
  for (auto _ : state) {
    DecodePictureFile(Files().picture, picture);
    benchmark::DoNotOptimize(picture.ScanLine(0));
  }
}

void PictureAndData(benchmark::State& state) {
  TBitmap picture;
  for (auto _ : state) {
    const SheetData sheet = ReadSheetDataFile(Files().data);
    DecodePictureFile(SheetPicturePath(Files().data, sheet), picture);
    CheckSheetFitsPicture(sheet, picture.Width(), picture.Height());
    benchmark::DoNotOptimize(sheet.frames.data());
  }
}

void Data(benchmark::State& state) {
  for (auto _ : state) {
    const SheetData sheet = ReadSheetDataFile(Files().data);
    benchmark::DoNotOptimize(sheet.frames.data());
  }
  state.counters["bytes"] = double(Files().dataBytes);
}

}  // namespace
}  // namespace flipstrip::bench

int main(int argc, char** argv) {
  using namespace flipstrip::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Files();
  using Function = void (*)(benchmark::State&);
  const std::pair<const char*, Function> runs[] = {{kPicture, Picture}, {kPictureAndData, PictureAndData}, {kData, Data}};
  for (const auto& [name, function] : runs)
    benchmark::RegisterBenchmark((std::string(name) + "/" + kFile).c_str(), function)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  RatioTableReporter reporter({
      {"data and picture / picture alone", kPictureAndData, kPicture, kFile, kTargetWithData},
      {"data alone / picture alone", kData, kPicture, kFile, kTargetWithData - 1},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
