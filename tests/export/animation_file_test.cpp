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

INSTANTIATE_TEST_SUITE_P(Formats, AnimationFile, ::testing::Values(".gif", ".webp"),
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
                         ::testing::Combine(::testing::Values(".gif", ".webp"), ::testing::ValuesIn(kZooms)),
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
      {"a.gif", "GIF89a"}, {"b.GIF", "GIF89a"}, {"c.webp", "RIFF"}, {"d.WebP", "RIFF"}};
  for (const auto& [name, signature] : rows) {
    WriteAnimationFile((folder.Path() / name).string(), ThreeFrames());
    EXPECT_EQ(Contents(folder.Path() / name).substr(0, std::string(signature).size()), signature) << name;
  }
}

TEST(AnimationFileFormat, OtherExtensionsAreRefusedCreatingNothing) {
  const testing::ScratchFolder folder("animation-format");
  for (const char* name : {"a.png", "a", "a.gif.part", "gif", "a.webm"}) {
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

TEST(AnimationFileFormat, AGifSaysWhenAFrameIsFasterThanBrowsersPlay) {
  const testing::ScratchFolder folder("animation-format");
  const auto write = [&](const char* name, std::uint64_t durationMs) {
    return WriteAnimationFile((folder.Path() / name).string(), ThreeFrames(durationMs)).tooFastForBrowsers;
  };
  EXPECT_TRUE(write("fast.gif", 19));
  EXPECT_FALSE(write("fine.gif", 20));
  EXPECT_FALSE(write("fast.webp", 19));
}

}  // namespace
}  // namespace flipstrip
