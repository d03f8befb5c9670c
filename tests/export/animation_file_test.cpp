// Writing an animation file: the format from the name, and what is left behind when a write fails
// or is cancelled (nothing, and an existing file as it was).
#include "app/export/animation_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/export/animation_format.h"
#include "app/export/export_errors.h"
#include "app/export/export_progress.h"
#include "platform/exceptions.h"
#include "shown_animation.h"
#include "tests/support/picture_checks.h"

namespace flipstrip {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;

Animation ThreeFrames(std::uint64_t durationMs = 40) {
  return testing::MakeAnimation(8, 8, true, {durationMs, durationMs, durationMs},
                                [](int f, int x, int y) { return (x + y + f) % 3 == 0 ? 0u : 0xFF102030u + TPixel(f); });
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& contents) { std::ofstream(path, std::ios::binary) << contents; }

class AnimationFile : public ::testing::TestWithParam<const char*> {
 protected:
  // The file of the format under test, in the scratch folder.
  fs::path Named(const std::string& stem) const { return folder_.Path() / (stem + GetParam()); }

  testing::ScratchFolder folder_{"animation-file"};
};

INSTANTIATE_TEST_SUITE_P(Formats, AnimationFile, ::testing::Values(".gif", ".webp", ".png"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST_P(AnimationFile, ReplacesAFileWholeReportingEveryFrame) {
  const fs::path path = Named("out");
  Put(path, "an older file");
  std::vector<std::pair<std::size_t, std::size_t>> reports;
  const auto progress = [&](std::size_t done, std::size_t total) {
    reports.emplace_back(done, total);
    return true;
  };
  WriteAnimationFile(path.string(), ThreeFrames(), progress);

  EXPECT_EQ(reports, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
  const testing::ShownAnimation shown = testing::ShowAnimationFile(path.string());
  EXPECT_EQ(shown.frames.size(), 3u);
  EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{path.filename().string()});
}

// On a plain backdrop every pixel is opaque, whatever alpha a frame was given.
TEST_P(AnimationFile, AnOpaqueAnimationIsWrittenOpaque) {
  const TPixel row[] = {0x00123456, 0x80FFFFFF, 0xFF000000};
  const auto pixel = [&](int f, int x, int) { return f == 0 ? row[x] : 0xFF00FF00u; };
  WriteAnimationFile(Named("opaque").string(), testing::MakeAnimation(3, 1, false, {50, 50}, pixel));
  const testing::ShownAnimation shown = testing::ShowAnimationFile(Named("opaque").string());
  ASSERT_EQ(shown.frames.size(), 2u);
  EXPECT_EQ(shown.frames[0], (std::vector<TPixel>{0xFF123456, 0xFFFFFFFF, 0xFF000000}));
}

TEST_P(AnimationFile, ANewFileIsReadableByAllAsTheUmaskAllows) {
  const mode_t before = umask(022);
  WriteAnimationFile(Named("shared").string(), ThreeFrames());
  umask(before);
  EXPECT_EQ(fs::status(Named("shared")).permissions(), fs::perms(0644));
}

TEST_P(AnimationFile, ANameThatCannotBeWrittenLeavesNothing) {
  fs::create_directory(Named("folder"));
  const std::pair<std::string, const char*> names[] = {
      // a folder that is not there
      {(folder_.Path() / "missing" / ("out" + std::string(GetParam()))).string(), "No such file or directory"},
      {Named("folder").string(), "Is a directory"},  // a directory as the name
      // a folder that takes no file, even from root
      {"/proc/flipstrip-export" + std::string(GetParam()), "No such file or directory"},
  };
  for (const auto& [name, reason] : names) {
    try {
      WriteAnimationFile(name, ThreeFrames());
      ADD_FAILURE() << name << " was written";
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), "Cannot create file " + name + ": " + reason);
    }
  }
  EXPECT_TRUE(fs::is_directory(Named("folder")));
  EXPECT_TRUE(fs::is_empty(Named("folder")));
  EXPECT_TRUE(FilesIn(folder_.Path()).empty());
}

TEST_P(AnimationFile, AFolderWithoutWritePermissionRefusesTheName) {
  const fs::path locked = folder_.Path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms(0555));
  fs::permissions(folder_.Path(), fs::perms(0755));
  const std::string path = (locked / ("out" + std::string(GetParam()))).string();
  // Root may write anywhere, so the write is tried in a child that first gives root up for nobody.
  constexpr uid_t kNobody = 65534;
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(kNobody) != 0) std::_Exit(2);
        try {
          WriteAnimationFile(path, ThreeFrames());
          std::_Exit(3);
        } catch (const EFCreateError& error) {
          std::_Exit(error.Message() == "Cannot create file " + path + ": Permission denied" ? 0 : 4);
        }
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(fs::is_empty(locked));
}

TEST_P(AnimationFile, ACancelledWriteLeavesNothingAndKeepsTheFileOfThatName) {
  const fs::path path = Named("out");
  Put(path, "an older file");
  std::size_t reports = 0;
  const auto cancelAtTheSecond = [&](std::size_t done, std::size_t) {
    ++reports;
    return done < 2;
  };
  EXPECT_THROW(WriteAnimationFile(path.string(), ThreeFrames(), cancelAtTheSecond), ExportCancelled);
  EXPECT_EQ(reports, 2u);
  EXPECT_EQ(Contents(path), "an older file");
  EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{path.filename().string()});
}

// A disk that fills up half-way, as the limit on a process's file size makes it: past the limit a
// write fails with EFBIG, once the signal it also raises is ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, signal_);
  }

 private:
  rlimit before_{};
  sighandler_t signal_;
};

TEST_P(AnimationFile, AWriteThatFailsHalfWayLeavesNothingAndSaysWhy) {
  const fs::path path = Named("out");
  Put(path, "an older file");
  try {
    const FileSizeLimit limit(16);
    WriteAnimationFile(path.string(), ThreeFrames());
    ADD_FAILURE() << "a write past the file size limit succeeded";
  } catch (const EExportError& error) {
    EXPECT_EQ(error.Message(), "Cannot write file " + path.string() + ": File too large");
  }
  EXPECT_EQ(Contents(path), "an older file");
  EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{path.filename().string()});
}

TEST_P(AnimationFile, AnAnimationWithoutFramesIsRefused) {
  try {
    WriteAnimationFile(Named("out").string(), Animation(4, 4, false));
    ADD_FAILURE() << "an empty animation was written";
  } catch (const EExportError& error) {
    EXPECT_EQ(error.Message(), "The animation has no frames");
  }
  EXPECT_TRUE(FilesIn(folder_.Path()).empty());
}

// A zoomed animation is written as the animation of its frames blown up beforehand would be, byte
// for byte: the same pixels and, for a GIF, the same palette, also where giflib's quantizer picks it
// from colour counts that the zoom multiplies. The pixels run through the colours unevenly, so the
// quantizer's cuts fall among counts of every parity.
struct ZoomCase {
  const char* name;
  bool transparent;
  int colours;
  int zoom;
  friend void PrintTo(const ZoomCase& c, std::ostream* out) { *out << c.name; }
};

const ZoomCase kZooms[] = {
    {"exact_opaque_8x", false, 200, 8},
    {"exact_transparent_3x", true, 120, 3},
    {"quantized_opaque_2x", false, 700, 2},
    {"quantized_opaque_3x", false, 700, 3},
    {"quantized_transparent_4x", true, 900, 4},
};

class ZoomedAnimationFile : public ::testing::TestWithParam<std::tuple<const char*, ZoomCase>> {
 protected:
  testing::ScratchFolder folder_{"zoomed-animation-file"};
};

INSTANTIATE_TEST_SUITE_P(Zooms, ZoomedAnimationFile,
                         ::testing::Combine(::testing::Values(".gif", ".webp", ".png"), ::testing::ValuesIn(kZooms)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) + 1) + "_" + std::get<1>(info.param).name;
                         });

TEST_P(ZoomedAnimationFile, IsTheFileOfItsFramesBlownUpBeforehand) {
  const char* const extension = std::get<0>(GetParam());
  const ZoomCase& row = std::get<1>(GetParam());
  const int zoom = row.zoom;
  const auto pixel = [&](int f, int x, int y) -> TPixel {
    const int k = (x * x * 7 + y * y * 3 + x * y + f * 131) % row.colours;
    if (row.transparent && k % 11 == 0) return k % 2 == 0 ? 0u : 0x60301008u;  // nothing, or under half
    return 0xFF000000u | TPixel(k % 32 * 8) << 16 | TPixel(k / 32 * 8) << 8 | TPixel(k * 37 % 256);
  };
  const std::vector<std::uint64_t> durations{40, 30, 50};
  const Animation zoomed = testing::MakeAnimation(40, 30, row.transparent, durations, pixel, zoom);
  std::set<TPixel> colours;
  for (const AnimationFrame& frame : zoomed.Frames())
    colours.insert(frame.picture->ScanLine(0), frame.picture->ScanLine(0) + 40 * 30);
  ASSERT_EQ(colours.size() > 256, row.colours > 256) << colours.size() << " colours";
  const Animation blownUp = testing::MakeAnimation(40 * zoom, 30 * zoom, row.transparent, durations,
                                                   [&](int f, int x, int y) { return pixel(f, x / zoom, y / zoom); });
  const fs::path zoomedPath = folder_.Path() / ("zoomed" + std::string(extension));
  const fs::path blownUpPath = folder_.Path() / ("blown-up" + std::string(extension));
  WriteAnimationFile(zoomedPath.string(), zoomed);
  WriteAnimationFile(blownUpPath.string(), blownUp);

  const testing::ShownAnimation shown = testing::ShowAnimationFile(zoomedPath.string());
  EXPECT_EQ(shown.width, 40 * zoom);
  EXPECT_EQ(shown.height, 30 * zoom);
  EXPECT_EQ(shown.frames.size(), 3u);
  const std::string bytes = Contents(zoomedPath);
  EXPECT_TRUE(bytes == Contents(blownUpPath)) << "the zoomed animation's file differs from that of its frames blown up";
}

TEST(AnimationFileFormat, TheExtensionChoosesInAnyCase) {
  const testing::ScratchFolder folder("animation-format");
  const std::pair<const char*, const char*> rows[] = {
      {"a.gif", "GIF89a"}, {"b.GIF", "GIF89a"}, {"c.webp", "RIFF"}, {"d.WebP", "RIFF"},
      {"e.png", "\x89PNG"}, {"f.APNG", "\x89PNG"}};
  for (const auto& [name, signature] : rows) {
    WriteAnimationFile((folder.Path() / name).string(), ThreeFrames());
    EXPECT_EQ(Contents(folder.Path() / name).substr(0, std::string(signature).size()), signature) << name;
  }
}

TEST(AnimationFileFormat, OtherExtensionsAreRefusedCreatingNothing) {
  const testing::ScratchFolder folder("animation-format");
  for (const char* name : {"a.bmp", "a", "a.gif.part", "gif", "a.webm", "walk.v2"}) {
    const std::string path = (folder.Path() / name).string();
    try {
      WriteAnimationFile(path, ThreeFrames());
      ADD_FAILURE() << name << " was written";
    } catch (const EExportError& error) {
      EXPECT_EQ(error.Message(), "Unknown animation format: " + path);
    }
  }
  EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

// Which frames browsers play slower than the window: in a GIF those under 20 ms, which it holds as
// 20 ms; elsewhere those of 10 ms or less, which browsers play at 100 ms.
TEST(AnimationFileFormat, SaysWhichFramesBrowsersPlaySlower) {
  const testing::ScratchFolder folder("animation-format");
  const std::tuple<const char*, std::uint64_t, BrowserSlowdown> rows[] = {
      {"fast.gif", 19, BrowserSlowdown::kGifFramesUnder20Ms}, {"fine.gif", 20, BrowserSlowdown::kNone},
      {"tens.gif", 10, BrowserSlowdown::kGifFramesUnder20Ms}, {"fine.webp", 11, BrowserSlowdown::kNone},
      {"fast.webp", 10, BrowserSlowdown::kFramesUpTo10Ms},    {"fine.png", 11, BrowserSlowdown::kNone},
      {"fast.apng", 10, BrowserSlowdown::kFramesUpTo10Ms},    {"one.png", 1, BrowserSlowdown::kFramesUpTo10Ms},
  };
  for (const auto& [name, durationMs, slowdown] : rows)
    EXPECT_EQ(WriteAnimationFile((folder.Path() / name).string(), ThreeFrames(durationMs)).slowdown, slowdown) << name;
}

// A frame longer than one frame of the format holds, split into as few equal ones as hold it (the
// rest a unit each to the first), in the format's own unit: the pieces after the first show nothing
// new, so the file grows by a few bytes a piece, not by the picture again.
struct LongFrameRow {
  const char* extension;
  std::uint64_t durationMs;
  std::vector<std::uint32_t> delays;  // of the long frame's pieces, then of a frame of 30 ms
};

TEST(AnimationFileFormat, AFrameLongerThanTheFormatHoldsGoesOnWithFramesOfNothingNew) {
  const testing::ScratchFolder folder("long-frames");
  const LongFrameRow rows[] = {
      {".gif", 655350, {65535, 3}},
      {".gif", 655360, {32768, 32768, 3}},
      {".gif", 1310710, {43691, 43690, 43690, 3}},
      {".webp", 16777215, {16777215, 30}},
      {".webp", 16777216, {8388608, 8388608, 30}},
      {".webp", 50331645, {16777215, 16777215, 16777215, 30}},
      {".png", 65535, {65535, 30}},
      {".png", 65536, {32768, 32768, 30}},
      {".png", 131071, {43691, 43690, 43690, 30}},
  };
  // 64 × 64 pixels of many colours at 4×: the picture again would take kilobytes.
  const auto pixel = [](int f, int x, int y) {
    return 0xFF000000u | TPixel(x * 4) << 16 | TPixel(y * 4) << 8 | TPixel((x * y + f * 50) & 0xFF);
  };
  for (const LongFrameRow& row : rows) {
    const fs::path shortPath = folder.Path() / (std::string("short") + row.extension);
    const fs::path longPath = folder.Path() / (std::string("long") + std::to_string(row.durationMs) + row.extension);
    WriteAnimationFile(shortPath.string(), testing::MakeAnimation(64, 64, false, {30, 30}, pixel, 4));
    WriteAnimationFile(longPath.string(), testing::MakeAnimation(64, 64, false, {row.durationMs, 30}, pixel, 4));
    const testing::ShownAnimation shown = testing::ShowAnimationFile(longPath.string());
    EXPECT_EQ(shown.delays, row.delays) << longPath.filename();
    ASSERT_EQ(shown.frames.size(), row.delays.size()) << longPath.filename();
    for (std::size_t piece = 1; piece + 1 < shown.frames.size(); ++piece)
      EXPECT_TRUE(shown.frames[piece] == shown.frames[0]) << longPath.filename() << ", piece " << piece;
    const std::uintmax_t extra = fs::file_size(longPath) - fs::file_size(shortPath);
    EXPECT_LE(extra, 64 * (row.delays.size() - 2) + 16) << longPath.filename();
  }
}

// What the format cannot write is refused before anything is recorded, from the frames' size, zoom
// and count alone.
TEST(AnimationFileFormat, WhatAFormatCannotWriteIsRefusedFromTheSizeAndCount) {
  struct Row {
    const char* name;
    std::int32_t width, height;
    int zoom;
    std::uint64_t frames;
    const char* message;  // none: out of resources
  };
  const Row rows[] = {
      {"walk.v2", 29, 29, 1, 18, "Unknown animation format: walk.v2"},
      {"a.gif", 8192, 1, 8, 1, "A GIF cannot hold frames of 65536x8 pixels"},
      {"a.webp", 2048, 1, 8, 1, "A WebP cannot hold frames of 16384x8 pixels"},
      {"a.webp", 4, 3, 1, 16385, "A WebP is written with at most 16384 frames"},
      {"a.webp", 8192, 8192, 1, 1, nullptr},  // libwebp's own need for one large frame
      {"a.gif", 1024, 1024, 1, 300, nullptr},  // the frames, and as much again for the indices
      {"a.png", 8192, 8192, 1, 3, nullptr},
  };
  for (const Row& row : rows) {
    try {
      CheckAnimationWritable(row.name, row.width, row.height, row.zoom, row.frames);
      ADD_FAILURE() << row.name << " " << row.width << "x" << row.height << " was taken";
    } catch (const EExportError& error) {
      EXPECT_EQ(error.Message(), row.message ? row.message : "(out of resources)");
    } catch (const EOutOfResources&) {
      EXPECT_EQ(row.message, nullptr) << row.name;
    }
  }
  // What any of them takes: the sample's export at 8×, a long strip of small cells.
  for (const char* name : {"a.gif", "a.webp", "a.png", "a.apng"}) {
    EXPECT_NO_THROW(CheckAnimationWritable(name, 29, 29, 8, 18)) << name;
    EXPECT_NO_THROW(CheckAnimationWritable(name, 4, 3, 1, 16384)) << name;
    EXPECT_NO_THROW(CheckAnimationWritable(name, 1024, 1024, 2, 64)) << name;
  }
}

}  // namespace
}  // namespace flipstrip
