// The peak memory of loading the 4096 × 4096 RGBA sheet from a file, as the program opens one,
// beside the picture's size plus the file's: the reader holds the compressed data and the picture
// and little else, the rows inflating into the end of the bitmap's own buffer.
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_source.h"
#include "platform/png/png_reader.h"
#include "png_bench_files.h"

namespace {

constexpr double kTarget = 1.1;

// A field of /proc/self/status in kibibytes ("VmRSS", "VmHWM").
long StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Starts the peak (VmHWM) over from what is resident now.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return bool(clear.flush());
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / "flipstrip-png-memory.png";
  std::uintmax_t fileBytes = 0;
  {
    for (const flipstrip::bench::PngBenchFile& file : flipstrip::bench::MakePngBenchFiles())
      if (file.name == "rgba8_4096") {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.bytes.data()),
                                                    std::streamsize(file.bytes.size()));
        fileBytes = file.bytes.size();
      }
  }
  malloc_trim(0);
  flipstrip::TBitmap out;
  if (!ResetPeak()) {
    std::printf("cannot reset the peak through /proc/self/clear_refs\n");
    return 1;
  }
  const long before = StatusKib("VmRSS");
  {
    flipstrip::FileSource source(path.string());
    flipstrip::DecodePng(source, out);
  }
  const long peak = StatusKib("VmHWM");
  fs::remove(path);
  const double pictureBytes = double(out.Width()) * out.Height() * sizeof(flipstrip::TPixel);
  const double grown = double(peak - before) * 1024;
  const double ratio = grown / (pictureBytes + double(fileBytes));
  std::printf("rgba8_4096 from a file: picture %.1f MiB, file %.1f MiB, peak during the decode %.1f MiB: "
              "%.3fx picture + file (target <= %.2fx: %s)\n",
              pictureBytes / (1 << 20), double(fileBytes) / (1 << 20), grown / (1 << 20), ratio, kTarget,
              ratio <= kTarget ? "met" : "MISSED");
  return 0;
}
