// Exporting a strip file without a window, as the command line does: the settings reach the engine
// as the window's controls would give them, so the file shows what the window plays with them.
#include "app/export/strip_export.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/export/export_errors.h"
#include "platform/exceptions.h"
#include "platform/picture_file.h"
#include "played_cycle.h"
#include "shown_animation.h"
#include "tests/bmp/bmp_builder.h"
#include "tests/support/engine_fakes.h"
#include "tests/support/picture_checks.h"

namespace flipstrip::testing {
namespace {

// A 24-bit BMP of a sheet of 3 × 2 cells of 10 × 8, 3 px in from the left and 2 from the top, 2 px
// apart across and 1 down; every cell has a pattern of its own, of 72 colours in all.
std::vector<std::uint8_t> SheetBmp() {
  constexpr int kWidth = 3 + 3 * 12, kHeight = 2 + 2 * 9;
  const std::size_t stride = (kWidth * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> pixels(stride * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* bgr = &pixels[std::size_t(y) * stride + std::size_t(x) * 3];
      bgr[0] = std::uint8_t(x % 4 * 60);
      bgr[1] = std::uint8_t(y % 3 * 100);
      bgr[2] = std::uint8_t((x / 12 + y / 9 * 3) * 40);
    }
  return BuildBmp(BmpParts{.width = kWidth, .height = -kHeight, .pixels = pixels});
}

struct ExportCase {
  std::string name;
  std::function<void(StripExportSettings&)> settings;
  // The same as a user sets it in the window, once the strip is open.
  std::function<void(Rig&)> window;
  std::string extension;
  std::vector<std::uint32_t> delays;
  bool transparent = false;
  friend void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.name; }
};

void PressOk(Rig& rig, const char* width, const char* height) {
  rig.EWidth.SetText(width);
  rig.EHeight.SetText(height);
  rig.playback.ApplySpriteSize();
}

void SetPauseAndDelay(Rig& rig, const char* pauseMs, const char* delay) {
  rig.Edit1.SetText(pauseMs);
  rig.playback.SetPause();
  rig.Edit2.SetText(delay);
  rig.playback.SetRepeatDelay();
}

const ExportCase kExports[] = {
    {"TheWindowsDefaultsOnTheSample", [](StripExportSettings&) {},
     [](Rig& rig) {
       PressOk(rig, "29", "29");
       SetPauseAndDelay(rig, "30", "0");
     },
     // The sample has more than 256 colours: a GIF of it would not be exact.
     ".webp", std::vector<std::uint32_t>(18, 30)},
    {"ARowOfASheetBackwardWithAHoldZoomedOverWhite",
     [](StripExportSettings& s) {
       s.width = 10;
       s.height = 8;
       s.spacing = {3, 2, 2, 1};
       s.row = 1;
       s.backward = true;
       s.pauseMs = 50;
       s.repeatDelay = 2;
       s.zoom = 3;
       s.backdrop = TBackdrop::Colour(clWhite);
     },
     [](Rig& rig) {
       rig.playback.SetSpacing({3, 2, 2, 1});
       PressOk(rig, "10", "8");
       ASSERT_TRUE(rig.playback.PickCellAt(4, 12));  // a cell of the second row
       SetPauseAndDelay(rig, "50", "2");
       rig.playback.PlayBackward();
       rig.state.Backdrop = TBackdrop::Colour(clWhite);
     },
     ".webp", {150, 50, 50}},
    {"AllRowsOverTheCheckerboardTallerThanTheSheet",
     [](StripExportSettings& s) {
       s.width = 10;
       s.height = 12;
       s.spacing = {3, 2, 2, 1};
       s.allRows = true;
       s.pauseMs = 20;
       s.backdrop = TBackdrop::Checker();
     },
     [](Rig& rig) {
       rig.playback.SetSpacing({3, 2, 2, 1});
       rig.playback.SetAllRows(true);
       PressOk(rig, "10", "12");
       SetPauseAndDelay(rig, "20", "0");
       // The file keeps the transparency the checkerboard shows.
       rig.state.Backdrop = TBackdrop::Clear();
     },
     ".gif", std::vector<std::uint32_t>(6, 2), true},
};

class StripExport : public ::testing::TestWithParam<ExportCase> {
 protected:
  ScratchFolder folder_{"strip-export"};
};

TEST_P(StripExport, WritesWhatTheWindowPlaysWithTheSameSettings) {
  const ExportCase& row = GetParam();
  StripExportSettings settings;
  settings.strip = row.name.ends_with("Sample") ? FLIPSTRIP_SAMPLE_STRIP : folder_.Write("sheet.bmp", SheetBmp());
  settings.out = (folder_.Path() / ("out" + row.extension)).string();
  row.settings(settings);
  const AnimationWriteResult result = ExportStrip(settings);
  EXPECT_EQ(result.slowdown, BrowserSlowdown::kNone);

  Rig rig;
  DecodePictureFile(settings.strip, rig.state.StripBitmap);
  rig.state.StripWidth = rig.state.StripBitmap.Width();
  rig.state.StripHeight = rig.state.StripBitmap.Height();
  row.window(rig);
  const Played played = PlayedCycle(rig, settings.zoom);
  const ShownAnimation shown = ShowAnimationFile(settings.out);
  EXPECT_EQ(shown.width, rig.state.SpriteWidth * settings.zoom);
  EXPECT_TRUE(ShowsThePlayedFrames(shown, played));
  EXPECT_EQ(shown.delays, row.delays);
  bool anyTransparent = false;
  for (const std::vector<TPixel>& frame : shown.frames)
    for (const TPixel pixel : frame) anyTransparent = anyTransparent || pixel >> 24 == 0;
  EXPECT_EQ(anyTransparent, row.transparent);
}

INSTANTIATE_TEST_SUITE_P(Settings, StripExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return info.param.name; });

TEST(StripExportRefusal, SaysWhatTheBoxWouldAndWritesNothing) {
  ScratchFolder folder("strip-export-refusal");
  const std::string sheet = folder.Write("sheet.bmp", SheetBmp());
  const std::string notAPicture = folder.Write("notes.txt", {'n', 'o', 't', 'e', 's'});
  const std::string out = (folder.Path() / "out.gif").string();
  const std::string missing = (folder.Path() / "missing.bmp").string();
  const std::string nowhere = (folder.Path() / "missing" / "out.gif").string();
  struct Refusal {
    std::string strip;
    std::string out;
    std::function<void(StripExportSettings&)> change;
    std::string message;
  };
  const Refusal refusals[] = {
      {missing, out, [](StripExportSettings&) {}, "Cannot open file " + missing},
      {notAPicture, out, [](StripExportSettings&) {}, "Bitmap image is not valid"},
      {sheet, out,
       [](StripExportSettings& s) {
         s.width = 10;
         s.height = 8;
         s.spacing = {3, 2, 2, 1};
         s.row = 2;
       },
       "The sheet has no row 2"},
      {sheet, out, [](StripExportSettings& s) { s.width = 40; }, "No cell of the strip plays at this size"},
      {sheet, nowhere, [](StripExportSettings&) {}, "Cannot create file " + nowhere},
  };
  for (const Refusal& refusal : refusals) {
    StripExportSettings settings;
    settings.strip = refusal.strip;
    settings.out = refusal.out;
    refusal.change(settings);
    try {
      ExportStrip(settings);
      ADD_FAILURE() << refusal.message << ": written";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), refusal.message);
    }
  }
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"notes.txt", "sheet.bmp"}));
}

}  // namespace
}  // namespace flipstrip::testing
