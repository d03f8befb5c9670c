// Our whole export of a strip (recording the cycle with the engine's tick, then the palette,
// conversion, the blow-up by the zoom, encoding, the file beside its name and the rename) beside the
// library's encoder alone on the same zoomed frames, prepared beforehand, into memory: giflib on the
// palette indices, libwebp's animation encoder on the frames with our settings. Between
// them, the write of the recorded frames (kept at their own size) to a file, and their encoding
// into memory. The table at the end gives each file's medians and whether our export met its
// target.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/export/animation_file.h"
#include "app/export/apng_encoder.h"
#include "app/export/cycle_recording.h"
#include "app/export/gif_delays.h"
#include "app/export/gif_encoder.h"
#include "app/export/gif_palette.h"
#include "app/export/webp_encoder.h"
#include "app/export/webp_settings.h"
#include "bench/support/run_times.h"
#include "export_bench_animations.h"

namespace flipstrip::bench {
namespace {

// Our whole export against the library's encoder alone.
constexpr double kTargetVsEncoder = 1.2;

// Benchmark names are "<writer>/<animation>.<format>": our whole export from the strip to a file,
// the write of the recorded frames to a file (the export less the recording), our encoding into
// memory (the write less the file), the library alone.
constexpr const char* kExport = "Export";
constexpr const char* kWrite = "Write";
constexpr const char* kEncode = "Encode";
constexpr const char* kEncoder = "Encoder";
constexpr const char* kFormats[] = {"gif", "webp", "png"};

const std::vector<BenchAnimation>& Animations() {
  static const std::vector<BenchAnimation> animations = MakeBenchAnimations();
  return animations;
}

std::string FolderForFiles() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "flipstrip-export-bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    return pattern;
  }();
  return folder;
}

// A new file each time, as a first export or a clean build folder has it. Replacing a file costs
// more on some file systems: ext4 starts writing a file out when it is renamed over another.
void Export(benchmark::State& state, const BenchAnimation& animation, const std::string& format) {
  const std::string path = FolderForFiles() + "/" + animation.name + "." + format;
  for (auto _ : state) {
    WriteAnimationFile(path, RecordCycle(*animation.state));
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
}

void Write(benchmark::State& state, const BenchAnimation& animation, const std::string& format) {
  const std::string path = FolderForFiles() + "/" + animation.name + "." + format;
  for (auto _ : state) {
    WriteAnimationFile(path, animation.animation);
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
}

// Keeps the bytes in memory, as the library alone does.
class MemorySink : public ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void Clear() { bytes_.clear(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

void Encode(benchmark::State& state, const BenchAnimation& animation, const std::string& format) {
  MemorySink sink;
  for (auto _ : state) {
    sink.Clear();
    if (format == "gif")
      EncodeGif(animation.animation, sink);
    else if (format == "webp")
      EncodeWebp(animation.animation, sink);
    else
      EncodeApng(animation.animation, sink);
  }
}

int AppendToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto& out = *static_cast<std::vector<GifByteType>*>(gif->UserData);
  out.insert(out.end(), bytes, bytes + length);
  return length;
}

std::size_t ColourCount(const Animation& animation) {
  std::unordered_set<TPixel> colours;
  for (const AnimationFrame& frame : animation.Frames())
    for (std::int32_t y = 0; y < animation.FrameHeight(); ++y)
      colours.insert(frame.picture->ScanLine(y), frame.picture->ScanLine(y) + animation.FrameWidth());
  return colours.size();
}

// What the library alone is given, made before it is timed: every frame blown up by the zoom, each
// value of a frame's own size (a pixel, a palette index) repeated as a block. value(f, x, y) is
// frame f's at (x, y) of its own size; the result holds the zoomed frames in turn, rows top-down.
template <typename Value, typename Rule>
std::vector<Value> Zoomed(const Animation& animation, const Rule& value) {
  const int zoom = animation.Zoom();
  std::vector<Value> zoomed;
  zoomed.reserve(std::size_t(animation.FileWidth()) * std::size_t(animation.FileHeight()) * animation.Frames().size());
  for (std::size_t f = 0; f < animation.Frames().size(); ++f)
    for (std::int32_t y = 0; y < animation.FileHeight(); ++y)
      for (std::int32_t x = 0; x < animation.FileWidth(); ++x) zoomed.push_back(value(f, x / zoom, y / zoom));
  return zoomed;
}

// giflib alone on an opaque animation, with the blocks our write has: the loop, and a graphics
// control block before every whole frame. Its encoder writes the palette indices our write makes,
// blown up to the zoomed frames; with more than 256 colours its quantizer makes them itself, from
// colour planes of the zoomed frames split off before.
void GifEncoder(benchmark::State& state, const BenchAnimation& bench) {
  const Animation& animation = bench.animation;
  const int width = animation.FileWidth(), height = animation.FileHeight();
  const std::size_t framePixels = std::size_t(width) * std::size_t(height);
  const std::size_t pixels = framePixels * animation.Frames().size();
  const IndexedAnimation indexed = IndexForGif(animation);
  const std::size_t ownPixels = std::size_t(animation.FrameWidth()) * std::size_t(animation.FrameHeight());
  std::vector<GifByteType> indices = Zoomed<GifByteType>(animation, [&](std::size_t f, std::int32_t x, std::int32_t y) {
    return indexed.Pixels()[f * ownPixels + std::size_t(y) * std::size_t(animation.FrameWidth()) + std::size_t(x)];
  });
  const std::vector<std::uint64_t> delays = GifDelays(animation.DurationsMs());
  const bool quantize = ColourCount(animation) > 256;
  std::vector<GifByteType> red, green, blue;
  if (quantize) {
    const auto channel = [&](int shift) {
      return Zoomed<GifByteType>(animation, [&](std::size_t f, std::int32_t x, std::int32_t y) {
        return GifByteType(animation.Frames()[f].picture->PixelAt(x, y) >> shift);
      });
    };
    red = channel(16);
    green = channel(8);
    blue = channel(0);
  }

  std::vector<GifColorType> colours(256);
  for (std::size_t index = 0; index < indexed.palette.size(); ++index)
    colours[index] = {GifByteType(indexed.palette[index] >> 16), GifByteType(indexed.palette[index] >> 8),
                      GifByteType(indexed.palette[index])};
  int colourCount = int(indexed.palette.size());
  std::vector<GifByteType> out;
  for (auto _ : state) {
    if (quantize) {
      colourCount = 256;
      GifQuantizeBuffer(unsigned(pixels), 1, &colourCount, red.data(), green.data(), blue.data(), indices.data(),
                        colours.data());
    }
    ColorMapObject* map = GifMakeMapObject(1 << GifBitSize(colourCount), colours.data());
    out.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    static const GifByteType kForever[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, kForever);
    EGifPutExtensionTrailer(gif);
    for (std::size_t frame = 0; frame < animation.Frames().size(); ++frame) {
      GraphicsControlBlock control{DISPOSE_DO_NOT, false, int(delays[frame]), NO_TRANSPARENT_COLOR};
      GifByteType extension[4];
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(EGifGCBToExtension(&control, extension)), extension);
      EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
      for (int y = 0; y < height; ++y)
        EGifPutLine(gif, indices.data() + frame * framePixels + std::size_t(y) * std::size_t(width), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    benchmark::DoNotOptimize(out.data());
  }
}

// libwebp's animation encoder with our settings on the zoomed frames as our write hands them over.
void WebpEncoder(benchmark::State& state, const BenchAnimation& bench) {
  const Animation& animation = bench.animation;
  const int width = animation.FileWidth(), height = animation.FileHeight();
  std::vector<std::uint32_t> argb =
      Zoomed<std::uint32_t>(animation, [&](std::size_t f, std::int32_t x, std::int32_t y) {
        const TPixel pixel = animation.Frames()[f].picture->PixelAt(x, y);
        return animation.Transparent() ? pixel : pixel | 0xFF000000u;
      });
  const std::size_t framePixels = std::size_t(width) * std::size_t(height);
  for (auto _ : state) {
    WebPConfig config;
    WebPAnimEncoderOptions options;
    InitWebpEncoding(config, options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    int timestampMs = 0;
    for (std::size_t frame = 0; frame < animation.Frames().size(); ++frame) {
      WebPPicture picture;
      WebPPictureInit(&picture);
      picture.use_argb = 1;
      picture.width = width;
      picture.height = height;
      picture.argb = argb.data() + frame * framePixels;
      picture.argb_stride = width;
      WebPAnimEncoderAdd(encoder, &picture, timestampMs, &config);
      timestampMs += int(animation.Frames()[frame].durationMs);
    }
    WebPAnimEncoderAdd(encoder, nullptr, timestampMs, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    benchmark::DoNotOptimize(data.bytes);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
  }
}

std::string FileName(const BenchAnimation& animation, const std::string& format) {
  return animation.name + "." + format;
}

// The console report, then per file the medians in milliseconds of processor time, the ratios of our
// whole export and of our encoding in memory to the library alone, and the target.
// With repetitions (--benchmark_repetitions=3 --benchmark_enable_random_interleaving=true) each time
// is the median of the repetitions.
class TargetReporter : public MillisecondsReporter {
 public:
  void PrintTargets() const {
    std::printf("\n%-14s %10s %10s %10s %10s %7s %7s  %s\n", "file", "export ms", "write ms", "encode ms",
                "encoder ms", "ratio", "in mem", "target");
    for (const BenchAnimation& animation : Animations())
      for (const char* format : kFormats) {
        const std::string file = FileName(animation, format);
        const RunTimes& times = Milliseconds();
        const double exported = times.Median(kExport, file), write = times.Median(kWrite, file),
                     encode = times.Median(kEncode, file), encoder = times.Median(kEncoder, file);
        if (exported <= 0 || encoder <= 0) continue;
        const double ratio = exported / encoder;
        std::printf("%-14s %10.3f %10.3f %10.3f %10.3f %6.3fx %6.3fx  <= %.2fx the encoder: %s\n", file.c_str(),
                    exported, write, encode, encoder, ratio, encode / encoder, kTargetVsEncoder,
                    ratio <= kTargetVsEncoder ? "met" : "MISSED");
      }
  }
};

void RegisterAll() {
  using Function = void (*)(benchmark::State&, const BenchAnimation&);
  for (const BenchAnimation& animation : Animations())
    for (const char* format : kFormats) {
      const std::string file = FileName(animation, format);
      // No library writes an APNG: our encoding is all there is to time.
      const Function encoder = std::string(format) == "gif" ? GifEncoder : std::string(format) == "webp" ? WebpEncoder : nullptr;
      benchmark::RegisterBenchmark((std::string(kExport) + "/" + file).c_str(), Export, std::cref(animation),
                                   std::string(format))
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string(kWrite) + "/" + file).c_str(), Write, std::cref(animation),
                                   std::string(format))
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string(kEncode) + "/" + file).c_str(), Encode, std::cref(animation),
                                   std::string(format))
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      if (encoder == nullptr) continue;
      benchmark::RegisterBenchmark((std::string(kEncoder) + "/" + file).c_str(), encoder, std::cref(animation))
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
}

}  // namespace
}  // namespace flipstrip::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (flipstrip::bench::FolderForFiles().empty()) {
    std::fprintf(stderr, "export_bench: no temporary folder for the files\n");
    return 1;
  }
  flipstrip::bench::RegisterAll();
  flipstrip::bench::TargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTargets();
  benchmark::Shutdown();
  std::filesystem::remove_all(flipstrip::bench::FolderForFiles());
  return 0;
}
