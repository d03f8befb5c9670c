// One cycle recorded from the viewer state and written as each format, read back by the format's own
// decoder, beside the frames the engine's tick draws with the same settings on a drawing area of a
// frame's zoomed size: frame for frame, pixel for pixel and delay for delay.
#include "app/export/cycle_recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/export/animation_file.h"
#include "app/export/export_errors.h"
#include "played_cycle.h"
#include "shown_animation.h"
#include "tests/support/engine_fakes.h"
#include "tests/support/picture_checks.h"

namespace flipstrip::testing {
namespace {

using PixelRule = std::function<TPixel(int x, int y)>;

// 23 colours in a pattern that moves with every cell of the strips below, so that no two cells
// look alike unless a case makes them.
TPixel Patterned(int x, int y) {
  const int k = (x * 3 + y * 5) % 23;
  return 0xFF000000u | TPixel(40 + k * 9) << 16 | TPixel(200 - k * 7) << 8 | TPixel(k * 11);
}

void PaintStrip(Rig& rig, std::int32_t width, std::int32_t height, const PixelRule& pixel) {
  TBitmap& strip = rig.state.StripBitmap;
  strip.SetSize(width, height);
  bool opaque = true;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      strip.ScanLine(y)[x] = pixel(x, y);
      opaque = opaque && strip.ScanLine(y)[x] >> 24 == 0xFF;
    }
  strip.SetOpaque(opaque);
  rig.state.StripWidth = width;
  rig.state.StripHeight = height;
}

// Settings as a user makes them in the window: the fields typed and their buttons pressed.
void Settle(Rig& rig, const std::string& width, const std::string& height, const std::string& pauseMs,
            const std::string& delay) {
  rig.EWidth.SetText(width);
  rig.EHeight.SetText(height);
  rig.playback.ApplySpriteSize();
  rig.Edit1.SetText(pauseMs);
  rig.playback.SetPause();
  rig.Edit2.SetText(delay);
  rig.playback.SetRepeatDelay();
}

// Five cells of 8 × 6 on a strip of 40 × 6, played every 40 ms.
void FiveCells(Rig& rig, const std::string& delay) {
  PaintStrip(rig, 40, 6, Patterned);
  Settle(rig, "8", "6", "40", delay);
}

// Cells 8 × 6 where some pixels are transparent, the strip a PNG's would be.
void FiveCellsWithHoles(Rig& rig) {
  PaintStrip(rig, 40, 6, [](int x, int y) { return (x + y) % 3 == 0 ? 0u : Patterned(x, y); });
  Settle(rig, "8", "6", "40", "1");
}

// A sheet of 4 × 3 cells of 6 × 5, 2 px in from the left and 1 from the top, 1 px apart across and
// 2 down.
void Sheet(Rig& rig) {
  PaintStrip(rig, 2 + 4 * 7, 1 + 3 * 7, Patterned);
  rig.playback.SetSpacing(SheetSpacing{2, 1, 1, 2});
  Settle(rig, "6", "5", "30", "1");
}

struct CycleCase {
  std::string name;
  std::function<void(Rig&)> setUp;
  int zoom;
  // The file's frames in turn, by how many of the window's ticks each shows for.
  std::vector<int> ticksPerFrame;
  bool transparent = false;
  bool exactInGif = true;  // at most 256 colours in all frames together
  friend void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }
};

const CycleCase kCycles[] = {
    {"Forward", [](Rig& rig) { FiveCells(rig, "0"); }, 1, {1, 1, 1, 1, 1}},
    {"ForwardHoldsTheFirstCell", [](Rig& rig) { FiveCells(rig, "2"); }, 1, {3, 1, 1, 1, 1}},
    {"BackwardHoldsTheLastCell",
     [](Rig& rig) {
       FiveCells(rig, "3");
       rig.playback.PlayBackward();
     },
     1, {4, 1, 1, 1, 1}},
    {"ANegativeDelayHoldsNothing", [](Rig& rig) { FiveCells(rig, "-4"); }, 1, {1, 1, 1, 1, 1}},
    {"OneCellHeld",
     [](Rig& rig) {
       PaintStrip(rig, 8, 6, Patterned);
       Settle(rig, "8", "6", "40", "5");
     },
     1, {6}},
    {"CellsAlikeInARowAreOneFrame",
     [](Rig& rig) {
       // Cells 1 and 2 alike, and cell 4 like cell 0, which follows it only across the loop.
       PaintStrip(rig, 40, 6, [](int x, int y) {
         const int cell = x / 8;
         return Patterned(x % 8 + 8 * (cell == 2 ? 1 : cell == 4 ? 0 : cell), y);
       });
       Settle(rig, "8", "6", "40", "0");
     },
     1, {1, 2, 1, 1}},
    {"ZoomedThreeTimes", [](Rig& rig) { FiveCells(rig, "1"); }, 3, {2, 1, 1, 1, 1}},
    {"TheSecondRowOfASheet",
     [](Rig& rig) {
       Sheet(rig);
       rig.state.Layout.Row = 1;
     },
     2, {2, 1, 1, 1}},
    {"AllRowsOfASheetBackward",
     [](Rig& rig) {
       Sheet(rig);
       rig.playback.SetAllRows(true);
       rig.playback.PlayBackward();
     },
     1, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"PingPongHoldsTheFirstCell",
     [](Rig& rig) {
       FiveCells(rig, "2");
       rig.playback.SetPingPong(true);
     },
     1, {3, 1, 1, 1, 1, 1, 1, 1}},
    {"PingPongBackwardZoomed",
     [](Rig& rig) {
       FiveCells(rig, "1");
       rig.playback.SetPingPong(true);
       rig.playback.PlayBackward();
     },
     2, {2, 1, 1, 1, 1, 1, 1, 1}},
    {"HolesOverBlack", FiveCellsWithHoles, 1, {2, 1, 1, 1, 1}},
    {"HolesOverWhite",
     [](Rig& rig) {
       FiveCellsWithHoles(rig);
       rig.state.Backdrop = TBackdrop::Colour(clWhite);
     },
     2, {2, 1, 1, 1, 1}},
    {"HolesOverMagenta",
     [](Rig& rig) {
       FiveCellsWithHoles(rig);
       rig.state.Backdrop = TBackdrop::Colour(0xFF00FF);
     },
     1, {2, 1, 1, 1, 1}},
    {"HolesOverTheCheckerboardStayTransparent",
     [](Rig& rig) {
       FiveCellsWithHoles(rig);
       rig.state.Backdrop = TBackdrop::Checker();
     },
     2, {2, 1, 1, 1, 1}, true},
    {"BelowTheStripOverTheCheckerboardIsTransparent",
     [](Rig& rig) {
       PaintStrip(rig, 40, 6, Patterned);
       Settle(rig, "8", "9", "40", "0");
       rig.state.Backdrop = TBackdrop::Checker();
     },
     1, {1, 1, 1, 1, 1}, true},
    {"MoreThan256Colours",
     [](Rig& rig) {
       PaintStrip(rig, 80, 16, [](int x, int y) {
         return 0xFF000000u | TPixel(x * 3 % 256) << 16 | TPixel(y * 15) << 8 | TPixel((x * y) % 256);
       });
       Settle(rig, "16", "16", "40", "1");
     },
     2, {2, 1, 1, 1, 1}, false, false},
};

class RecordedCycle : public ::testing::TestWithParam<CycleCase> {
 protected:
  std::string Write(const Animation& animation, const char* extension) {
    const std::string path = (folder_.Path() / (std::string("cycle") + extension)).string();
    WriteAnimationFile(path, animation);
    return path;
  }

  ScratchFolder folder_{"cycle-recording"};
};

TEST_P(RecordedCycle, EachFileShowsWhatTheWindowPlays) {
  const CycleCase& row = GetParam();
  Rig rig;
  row.setUp(rig);
  const std::uint32_t pauseMs = rig.state.PauseMs;
  rig.state.Zoom = row.zoom;
  const Animation animation = RecordCycle(rig.state);
  EXPECT_EQ(animation.Transparent(), row.transparent);
  EXPECT_EQ(animation.Zoom(), row.zoom);
  EXPECT_EQ(animation.FrameWidth(), rig.state.SpriteWidth);
  EXPECT_EQ(animation.FrameHeight(), rig.state.SpriteHeight);

  // A file over the checkerboard keeps the transparency the checkerboard shows.
  if (rig.state.Backdrop == TBackdrop::Checker()) rig.state.Backdrop = TBackdrop::Clear();
  const Played played = PlayedCycle(rig, row.zoom);
  ASSERT_EQ(played.ticks, row.ticksPerFrame) << "the engine's own cycle";

  std::vector<std::uint32_t> gifDelays, webpDelays;
  for (const int ticks : row.ticksPerFrame) {
    gifDelays.push_back(std::uint32_t(ticks) * pauseMs / 10);
    webpDelays.push_back(std::uint32_t(ticks) * pauseMs);
  }
  const ShownAnimation gif = ShowGif(Write(animation, ".gif"));
  const ShownAnimation webp = ShowWebp(Write(animation, ".webp"));
  const ShownAnimation apng = ShowApng(Write(animation, ".png"));
  // The strips' pixels are opaque or wholly transparent: each shows exactly as drawn, but for a
  // GIF of more than 256 colours.
  EXPECT_TRUE(ShowsThePlayedFrames(gif, played, row.exactInGif)) << "GIF";
  EXPECT_TRUE(ShowsThePlayedFrames(webp, played)) << "WebP";
  EXPECT_TRUE(ShowsThePlayedFrames(apng, played)) << "APNG";
  EXPECT_EQ(apng.delays, webpDelays);
  EXPECT_TRUE(apng.loopsForever);
  EXPECT_EQ(gif.delays, gifDelays);
  EXPECT_TRUE(gif.loopsForever);
  // libwebp writes a lone frame as a still picture, which shows for good, as a loop of it would.
  const bool still = played.frames.size() == 1;
  EXPECT_EQ(webp.delays, still ? std::vector<std::uint32_t>{0} : webpDelays);
  EXPECT_EQ(webp.loopsForever, !still);
}

INSTANTIATE_TEST_SUITE_P(Settings, RecordedCycle, ::testing::ValuesIn(kCycles),
                         [](const auto& info) { return info.param.name; });

// A strip of translucent pixels over the checkerboard: a WebP and an APNG hold each pixel's own
// colour and alpha exactly as the strip has them, a GIF those of alpha 128 and more opaque in their
// own colour and nothing of the rest.
TEST(RecordCycle, TranslucentPixelsKeepTheStripsOwnColours) {
  Rig rig;
  const auto pixel = [](int x, int y) -> TPixel {
    const TPixel alpha = TPixel((x * 29 + y * 13) % 256);
    if (alpha == 0) return 0;
    return alpha << 24 | TPixel(x * 6 % 256) << 16 | TPixel(y * 40) << 8 | TPixel(255 - x);
  };
  PaintStrip(rig, 40, 6, pixel);
  Settle(rig, "8", "6", "40", "0");
  rig.state.Backdrop = TBackdrop::Checker();
  rig.state.Zoom = 2;
  const Animation animation = RecordCycle(rig.state);
  ScratchFolder folder("translucent-cycle");
  for (const char* name : {"cycle.gif", "cycle.webp", "cycle.png"}) {
    const std::string path = (folder.Path() / name).string();
    WriteAnimationFile(path, animation);
    const ShownAnimation shown = ShowAnimationFile(path);
    ASSERT_EQ(shown.frames.size(), 5u) << name;
    const bool gif = std::string(name).ends_with(".gif");
    for (int cell = 0; cell < 5; ++cell)
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
          const TPixel own = pixel(cell * 8 + x / 2, y / 2);
          const TPixel expected = !gif ? own : own >> 24 < 0x80 ? 0u : own | 0xFF000000u;
          ASSERT_EQ(ShownAt(shown, std::size_t(cell), x, y), expected)
              << name << ", cell " << cell << ": " << x << "," << y << " of " << HexPixel(own);
        }
  }
}

// Over the checkerboard the frames given to the encoders hold the strip's own straight pixels:
// every colour at every part transparent alpha, colour 255 at alpha 1 among them, exactly.
TEST(RecordCycle, OverTheCheckerboardTheFramesHoldTheStripsStraightPixels) {
  Rig rig;
  const PixelRule pixel = [](int x, int y) {
    const int colour = x % 256, cell = x / 256;
    return TPixel(y + 1) << 24 | TPixel(cell == 0 ? colour : 255 - colour) << 16 | TPixel(colour ^ 0x5A) << 8 |
           TPixel(255 - colour);
  };
  PaintStrip(rig, 512, 254, pixel);
  Settle(rig, "256", "254", "40", "0");
  rig.state.Backdrop = TBackdrop::Checker();
  const Animation animation = RecordCycle(rig.state);
  ASSERT_TRUE(animation.Transparent());
  ASSERT_EQ(animation.Frames().size(), 2u);
  for (int cell = 0; cell < 2; ++cell) {
    const TBitmap& frame = *animation.Frames()[std::size_t(cell)].picture;
    for (std::int32_t y = 0; y < frame.Height(); ++y)
      for (std::int32_t x = 0; x < frame.Width(); ++x)
        ASSERT_EQ(frame.PixelAt(x, y), pixel(x + 256 * cell, y)) << "cell " << cell << " at " << x << ", " << y;
  }
}

// A hold may last as long as the animation may: it costs one frame, however many ticks it is.
TEST(RecordCycle, ALongHoldIsOneFrame) {
  Rig rig;
  FiveCells(rig, "50000000");
  const Animation animation = RecordCycle(rig.state);
  EXPECT_EQ(animation.DurationsMs(), (std::vector<std::uint64_t>{2000000040, 40, 40, 40, 40}));
}

// The bound counts the frames at their own size, 256 KiB and 128 bytes each for these; beside them,
// one zoomed frame must be a bitmap's size.
struct BoundCase {
  std::string name;
  std::int32_t width, height, cells;
  int zoom;
  bool recordable;
  friend void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }
};

const BoundCase kBounds[] = {
    {"SixtyFourCellsOf256At8x", 256, 256, 64, 8, true},  // 1 GiB of frames once zoomed
    {"TheMostCellsOf256", 256, 256, 4094, 8, true},
    {"OneCellMore", 256, 256, 4095, 1, false},
    {"AZoomedFrameOfTheMostABitmapHolds", 1024, 1024, 1, 8, true},
    {"AZoomedFrameOneRowPastIt", 1024, 1025, 1, 8, false},
};

class RecordingBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(RecordingBound, CountsTheFramesAtTheirOwnSizeAndOneZoomed) {
  const BoundCase& row = GetParam();
  ViewerState state;
  state.SpriteWidth = row.width;
  state.SpriteHeight = row.height;
  state.Counted = {row.cells, 1};
  state.Zoom = row.zoom;
  if (row.recordable)
    EXPECT_NO_THROW(CheckCycleRecordable(state.StripBitmap, CellsOf(state), state));
  else
    EXPECT_THROW(CheckCycleRecordable(state.StripBitmap, CellsOf(state), state), EOutOfResources);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordingBound, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return info.param.name; });

// 64 cells of 256 × 256 at 8× would be 1 GiB of zoomed frames: kept at their own size they are 16 MiB.
TEST(RecordCycle, KeepsTheFramesAtTheSpritesSize) {
  Rig rig;
  PaintStrip(rig, 64 * 256, 256, Patterned);
  Settle(rig, "256", "256", "30", "0");
  rig.state.Zoom = 8;
  const Animation animation = RecordCycle(rig.state);
  EXPECT_EQ(animation.FileWidth(), 2048);
  EXPECT_EQ(animation.FileHeight(), 2048);
  ASSERT_EQ(animation.Frames().size(), 64u);
  const TBitmap& last = *animation.Frames()[63].picture;
  EXPECT_EQ(last.Width(), 256);
  EXPECT_EQ(last.Height(), 256);
  EXPECT_EQ(last.PixelAt(7, 5), Patterned(63 * 256 + 7, 5));
}

// What the viewer state holds before a recording, beside the tick's own working values.
struct StateSeen {
  std::int32_t stripWidth, frameIndex, delayLeft;
  TPixel stripPixel;
  TRect cellRect;
  TBackdrop backdrop;
  friend bool operator==(const StateSeen&, const StateSeen&) = default;
};

StateSeen Seen(const ViewerState& state) {
  return {state.StripBitmap.Width(), state.FrameIndex, state.DelayLeft, state.StripBitmap.PixelAt(17, 0),
          state.CellRect, state.Backdrop};
}

TEST(RecordCycle, LeavesTheStateAsItWasAlsoWhenItFails) {
  Rig rig;
  FiveCells(rig, "1");
  rig.state.Backdrop = TBackdrop::Checker();
  rig.playback.StartOrStop();
  for (int tick = 0; tick < 3; ++tick) rig.playback.Tick();
  const StateSeen before = Seen(rig.state);

  rig.state.Zoom = 2;
  RecordCycle(rig.state);
  EXPECT_EQ(Seen(rig.state), before);
  // The hold's frame alone fills the longest animation: the next one is too much.
  rig.state.PauseMs = TTimer::kLongestPeriodMs / 2;
  rig.state.Zoom = 1;
  EXPECT_THROW(RecordCycle(rig.state), EExportError);
  EXPECT_EQ(Seen(rig.state), before);
}

struct RefusalCase {
  std::string name;
  std::function<void(Rig&)> setUp;
  std::uint32_t pauseMs;
  int zoom;
  std::string message;
  bool outOfResources = false;
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

const RefusalCase kRefusals[] = {
    {"NoSizeApplied", [](Rig& rig) { PaintStrip(rig, 40, 6, Patterned); }, 30, 1, "No sprite size is applied"},
    {"AWidthOf0",
     [](Rig& rig) {
       PaintStrip(rig, 40, 6, Patterned);
       Settle(rig, "0", "6", "30", "0");
     },
     30, 1, "No sprite size is applied"},
    {"AHeightOf0",
     [](Rig& rig) {
       PaintStrip(rig, 40, 6, Patterned);
       Settle(rig, "8", "0", "30", "0");
     },
     30, 1, "A sprite of 8x0 pixels shows nothing"},
    {"NoCellInTheStrip",
     [](Rig& rig) {
       PaintStrip(rig, 40, 6, Patterned);
       Settle(rig, "41", "6", "30", "0");
     },
     30, 1, "No cell of the strip plays at this size"},
    {"APauseOf0", [](Rig& rig) { FiveCells(rig, "0"); }, 0, 1, "Nothing plays with a pause of 0 ms"},
    {"APauseTooLongForTheTimer", [](Rig& rig) { FiveCells(rig, "0"); }, 2147483648u, 1,
     "Nothing plays with a pause of 2147483648 ms"},
    // 8192 cells of 1 × 65536, of which all but the top pixel is the backdrop: 256 KiB a frame,
    // 2 GiB in all.
    {"FramesPastTheBound",
     [](Rig& rig) {
       PaintStrip(rig, 8192, 1, [](int x, int) { return PixelOf(TColor(x)); });
       Settle(rig, "1", "65536", "30", "0");
     },
     30, 1, "Out of system resources", true},
    // One frame zoomed past the most a bitmap holds (8192 × 8192), which a WebP's write needs whole.
    {"AZoomedFramePastABitmapsBound",
     [](Rig& rig) {
       PaintStrip(rig, 1025, 1, Patterned);
       Settle(rig, "1025", "1024", "30", "0");
     },
     30, 8, "Out of system resources", true},
};

class CycleRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CycleRefusal, SaysWhyBeforeRecordingAnything) {
  const RefusalCase& row = GetParam();
  Rig rig;
  row.setUp(rig);
  const StateSeen before = Seen(rig.state);
  try {
    rig.state.PauseMs = row.pauseMs;
    rig.state.Zoom = row.zoom;
    RecordCycle(rig.state);
    ADD_FAILURE() << "recorded";
  } catch (const EExportError& error) {
    EXPECT_FALSE(row.outOfResources);
    EXPECT_EQ(error.Message(), row.message);
  } catch (const EOutOfResources& error) {
    EXPECT_TRUE(row.outOfResources);
    EXPECT_EQ(error.Message(), row.message);
  }
  EXPECT_EQ(Seen(rig.state), before);
}

INSTANTIATE_TEST_SUITE_P(NothingToWrite, CycleRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace flipstrip::testing
