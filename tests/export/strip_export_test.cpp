// Exporting a strip file without a window, as the command line does: the settings reach the engine
// as the window's controls would give them, so the file shows what the window plays with them.
#include "app/export/strip_export.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/export/export_errors.h"
#include "app/export/export_progress.h"
#include "platform/exceptions.h"
#include "platform/picture_file.h"
#include "platform/sheet_data/sheet_data_reader.h"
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
       s.play.SpriteWidth = 10;
       s.play.SpriteHeight = 8;
       s.play.Layout.Spacing = {3, 2, 2, 1};
       s.play.Layout.Row = 1;
       s.play.Step = -1;
       s.play.PauseMs = 50;
       s.play.RepeatDelay = 2;
       s.play.Zoom = 3;
       s.play.Backdrop = TBackdrop::Colour(clWhite);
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
       s.play.SpriteWidth = 10;
       s.play.SpriteHeight = 20;
       s.play.Layout.Spacing = {3, 2, 2, 1};
       s.play.Layout.AllRows = true;
       s.play.PauseMs = 20;
       s.play.Backdrop = TBackdrop::Checker();
     },
     [](Rig& rig) {
       rig.playback.SetSpacing({3, 2, 2, 1});
       rig.playback.SetAllRows(true);
       PressOk(rig, "10", "20");
       SetPauseAndDelay(rig, "20", "0");
       // The file keeps the transparency the checkerboard shows.
       rig.state.Backdrop = TBackdrop::Clear();
     },
     // No whole row fits, so the one row cut off at the sheet's bottom plays.
     ".gif", std::vector<std::uint32_t>(3, 2), true},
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
  const Played played = PlayedCycle(rig, settings.play.Zoom);
  const ShownAnimation shown = ShowAnimationFile(settings.out);
  EXPECT_EQ(shown.width, rig.state.SpriteWidth * settings.play.Zoom);
  EXPECT_TRUE(ShowsThePlayedFrames(shown, played));
  EXPECT_EQ(shown.delays, row.delays);
  bool anyTransparent = false;
  for (const std::vector<TPixel>& frame : shown.frames)
    for (const TPixel pixel : frame) anyTransparent = anyTransparent || pixel >> 24 == 0;
  EXPECT_EQ(anyTransparent, row.transparent);
}

INSTANTIATE_TEST_SUITE_P(Settings, StripExport, ::testing::ValuesIn(kExports),
                         [](const auto& info) { return info.param.name; });

// A sprite tool's data file over the sheet: its six cells as frames in reading order, frame i
// lasting 10 × (i + 1) ms, and a ping-pong tag over frames 1 to 4.
std::vector<std::uint8_t> SheetJson() {
  std::string frames;
  for (int i = 0; i < 6; ++i) {
    const int x = 3 + i % 3 * 12, y = 2 + i / 3 * 9;
    frames += (i ? "," : "") + std::string(R"({"filename":"cell )") + std::to_string(i) + R"(","frame":{"x":)" +
              std::to_string(x) + R"(,"y":)" + std::to_string(y) +
              R"(,"w":10,"h":8},"rotated":false,"trimmed":false,"spriteSourceSize":{"x":0,"y":0,"w":10,"h":8},)"
              R"("sourceSize":{"w":10,"h":8},"duration":)" +
              std::to_string(10 * (i + 1)) + "}";
  }
  const std::string json = R"({"frames":[)" + frames +
                           R"(],"meta":{"image":"sheet.bmp","size":{"w":39,"h":20},"frameTags":[)"
                           R"({"name":"walk","from":1,"to":4,"direction":"pingpong"}]}})";
  return {json.begin(), json.end()};
}

// The data file exported plays what the window plays of it: its tag, each frame for its own
// duration, or for the pause given.
TEST(SheetExport, WritesTheTagTheWindowPlaysWithItsDurations) {
  ScratchFolder folder("sheet-export");
  folder.Write("sheet.bmp", SheetBmp());
  const std::string data = folder.Write("sheet.json", SheetJson());
  for (const bool pauseGiven : {false, true}) {
    StripExportSettings settings;
    settings.strip = data;
    settings.out = (folder.Path() / "walk.webp").string();
    settings.play.Tag = "walk";
    settings.play.SpriteWidth = 3;  // a size plays no part for a sheet
    if (pauseGiven) {
      settings.play.PauseMs = 25;
      settings.play.FileDurations = false;
    }
    ExportStrip(settings);

    Rig rig;
    DecodePictureFile(folder.Path() / "sheet.bmp", rig.state.StripBitmap);
    rig.playback.PlaySheet(std::make_shared<const SheetData>(ReadSheetDataFile(data)), "walk");
    rig.state.PauseMs = 25;
    rig.playback.SetFileDurations(!pauseGiven);
    rig.GameBox.surface.SetSize(10, 8);
    rig.playback.StartOrStop();
    Played played;
    std::vector<std::uint32_t> delays;
    for (int tick = 0; tick < 6; ++tick) {
      rig.playback.Tick();
      const TBitmap& surface = rig.GameBox.surface;
      played.frames.emplace_back(surface.ScanLine(0), surface.ScanLine(0) + 80);
      played.ticks.push_back(1);
      delays.push_back(rig.Timer_Game.Interval());
    }
    const ShownAnimation shown = ShowAnimationFile(settings.out);
    EXPECT_EQ(shown.width, 10);
    EXPECT_TRUE(ShowsThePlayedFrames(shown, played));
    EXPECT_EQ(shown.delays, pauseGiven ? std::vector<std::uint32_t>(6, 25)
                                       : (std::vector<std::uint32_t>{20, 30, 40, 50, 40, 30}));
  }
}

TEST(SheetExport, ATagTheFileHasNotIsRefusedNamingThoseItHas) {
  ScratchFolder folder("sheet-export-refusal");
  const std::string picture = folder.Write("sheet.bmp", SheetBmp());
  const std::string data = folder.Write("sheet.json", SheetJson());
  const std::string out = (folder.Path() / "out.webp").string();
  const std::pair<std::string, std::string> refusals[] = {
      {data, "The sprite sheet has no tag 'run'; its tags are: 'walk'"},
      {picture, picture + " is a picture: only a sprite sheet's data file has tags"},
  };
  for (const auto& [strip, message] : refusals) {
    StripExportSettings settings;
    settings.strip = strip;
    settings.out = out;
    settings.play.Tag = "run";
    try {
      ExportStrip(settings);
      ADD_FAILURE() << message << ": written";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"sheet.bmp", "sheet.json"}));
}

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
         s.play.SpriteWidth = 10;
         s.play.SpriteHeight = 8;
         s.play.Layout.Spacing = {3, 2, 2, 1};
         s.play.Layout.Row = 2;
       },
       "The sheet has no row 2"},
      {sheet, out, [](StripExportSettings& s) { s.play.SpriteWidth = 40; }, "No cell of the strip plays at this size"},
      // 12 + 29 would fit across the sheet's 39 pixels without the margin.
      {sheet, out,
       [](StripExportSettings& s) {
         s.play.SpriteWidth = 29;
         s.play.Layout.Spacing = {12, 0, 0, 0};
       },
       "No cell of the strip fits inside its margins of 12,0 pixels"},
      {sheet, nowhere, [](StripExportSettings&) {}, "Cannot create file " + nowhere + ": No such file or directory"},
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

// A PNG or BMP may bear any name: one called "strip.gif" exported as "strip.gif" is refused before
// it is read, and stays as it was.
TEST(StripExportRefusal, TheStripItselfIsNotReplaced) {
  ScratchFolder folder("strip-export-itself");
  const std::vector<std::uint8_t> bytes = SheetBmp();
  const std::string strip = folder.Write("strip.gif", bytes);
  StripExportSettings settings;
  settings.strip = strip;
  settings.out = (folder.Path() / "." / "strip.gif").string();
  try {
    ExportStrip(settings);
    ADD_FAILURE() << "the strip was replaced";
  } catch (const EExportError& error) {
    EXPECT_EQ(error.Message(), "Cannot replace the strip " + settings.out + " with its own animation");
  }
  EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"strip.gif"});
  TBitmap read;
  DecodePictureFile(strip, read);
  EXPECT_EQ(read.Width(), 3 + 3 * 12);
}

// The export asks whether to go on as it reads and after each frame: a no stops it, leaving nothing.
TEST(StripExportRefusal, StopsWhenToldNotToGoOn) {
  ScratchFolder folder("strip-export-stop");
  StripExportSettings settings;
  settings.strip = folder.Write("sheet.bmp", SheetBmp());
  settings.out = (folder.Path() / "out.webp").string();
  settings.play.SpriteWidth = 10;
  settings.play.SpriteHeight = 8;
  settings.play.Layout.Spacing = {3, 2, 2, 1};
  for (const int asksBeforeNo : {0, 1, 3}) {  // no while reading, after the first frame, after the last
    int asks = 0;
    EXPECT_THROW(ExportStrip(settings, [&] { return asks++ < asksBeforeNo; }), ExportCancelled) << asksBeforeNo;
    EXPECT_GT(asks, asksBeforeNo);
  }
  int asks = 0;
  ExportStrip(settings, [&] { return ++asks > 0; });
  EXPECT_GT(asks, 3) << "asked while reading and after each of the 3 frames";
  EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"out.webp", "sheet.bmp"}));
}

}  // namespace
}  // namespace flipstrip::testing
