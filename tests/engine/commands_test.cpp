// The playback commands as the main window's buttons run them, including every way they fail.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/exceptions.h"
#include "tests/engine/layout_routes.h"
#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {
namespace {

// Runs fn and returns the platform exception's message, or "" when nothing was thrown.
template <typename Fn>
std::string ErrorOf(Fn fn) {
  // Only the platform's Exception is caught; any other exception escapes and fails the test.
  try {
    fn();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "";
}

// Each case lists what one ApplySpriteSize leaves behind: the caption, the three sprite fields and
// the two edit texts.
struct ApplyCase {
  std::string name;
  std::string width, height;
  std::string error;       // "" when the command completes
  bool completed;          // ran to its end (what ApplySpriteSize returns)
  std::string lkol;
  std::int32_t spriteWidth, spriteHeight, spriteCount;
  std::string widthAfter, heightAfter;
  friend void PrintTo(const ApplyCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

// Every case, also under the default layout come to after using the sheet settings.
class ApplySize : public ::testing::TestWithParam<std::tuple<ApplyCase, LayoutRoute>> {};

// The message expected when the frame bitmap cannot be made, for too large or negative sizes.
const char* const kOutOfResources = "Out of system resources";

TEST_P(ApplySize, LeavesTheStateTheFailureReached) {
  const ApplyCase& c = std::get<ApplyCase>(GetParam());
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  TakeLayoutRoute(rig, std::get<LayoutRoute>(GetParam()));
  // The 7 stays in the caption only when the command fails before the count is shown.
  rig.Lkol.SetText("7");  // so that an untouched caption shows
  // These sentinels show what the command overwrote: every case, failing ones included, leaves 0
  // in any field it did not reach.
  rig.state.SpriteWidth = rig.state.SpriteHeight = rig.state.SpriteCount = 99;
  rig.EWidth.SetText(c.width);
  rig.EHeight.SetText(c.height);

  bool completed = false;
  EXPECT_EQ(ErrorOf([&] { completed = rig.playback.ApplySpriteSize(); }), c.error);
  EXPECT_EQ(completed, c.completed);
  EXPECT_EQ(rig.Lkol.Text(), c.lkol);
  EXPECT_EQ(rig.state.SpriteWidth, c.spriteWidth);
  EXPECT_EQ(rig.state.SpriteHeight, c.spriteHeight);
  EXPECT_EQ(rig.state.SpriteCount, c.spriteCount);
  EXPECT_EQ(rig.EWidth.Text(), c.widthAfter);
  EXPECT_EQ(rig.EHeight.Text(), c.heightAfter);
  // The area is asked for the size once both numbers are in, even when the frame cannot be made.
  const bool asked = c.completed || c.error == kOutOfResources;
  EXPECT_EQ(rig.GameBox.widthRequests, asked ? std::vector{c.spriteWidth} : std::vector<std::int32_t>{});
  EXPECT_EQ(rig.GameBox.heightRequests, asked ? std::vector{c.spriteHeight} : std::vector<std::int32_t>{});
}

// Counts below are 524 / width rounded down: 29 gives 18, because 18 · 29 = 522. Any width above
// 524, such as 600 or 20000, gives 0. "$1D" parses as hex 29. An empty field is rewritten as "0",
// while a zero or negative width stops the command without reading the height. 2147483648 is one
// past the largest int and is rejected by the parser.
INSTANTIATE_TEST_SUITE_P(
    Commands, ApplySize,
    ::testing::Combine(::testing::Values(
        ApplyCase{"SampleStrip", "29", "29", "", true, "18", 29, 29, 18, "29", "29"},
        ApplyCase{"EmptyFieldsBecomeZero", "", "", "", false, "0", 0, 0, 0, "0", "0"},
        ApplyCase{"EmptyHeightOnly", "29", "", "", true, "18", 29, 0, 18, "29", "0"},
        ApplyCase{"ZeroWidth", "0", "29", "", false, "0", 0, 0, 0, "0", "29"},
        ApplyCase{"NegativeWidth", "-5", "29", "", false, "0", 0, 0, 0, "-5", "29"},
        ApplyCase{"WiderThanTheStrip", "600", "29", "", true, "0", 600, 29, 0, "600", "29"},
        ApplyCase{"HexWidth", "$1D", "29", "", true, "18", 29, 29, 18, "$1D", "29"},
        ApplyCase{"NonNumericWidth", "abc", "29", "'abc' is not a valid integer value", false, "7", 0, 0, 0,
                  "abc", "29"},
        ApplyCase{"WidthOutOfRange", "2147483648", "29", "'2147483648' is not a valid integer value", false,
                  "7", 0, 0, 0, "2147483648", "29"},
        // The count and the width are already in place when the height fails.
        ApplyCase{"NonNumericHeight", "29", "2x9", "'2x9' is not a valid integer value", false, "18", 29, 0, 0,
                  "29", "2x9"},
        ApplyCase{"NegativeHeight", "29", "-3", kOutOfResources, false, "18", 29, -3, 18, "29", "-3"},
        ApplyCase{"TooLargeToAllocate", "20000", "20000", kOutOfResources, false, "0", 20000, 20000, 0,
                  "20000", "20000"},
        ApplyCase{"LargestInt", "2147483647", "2147483647", kOutOfResources, false, "0", 2147483647, 2147483647,
                  0, "2147483647", "2147483647"}),
                       ::testing::Values(LayoutRoute::kUntouched, LayoutRoute::kRestoredToDefaults)),
    [](const auto& info) {
      // Gives test names such as SampleStrip_ followed by the route's name.
      return std::get<ApplyCase>(info.param).name + "_" + RouteName(std::get<LayoutRoute>(info.param));
    });

TEST(ApplySize, CompletedSizesTheFrameAndRepaintsTheAreaEmpty) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.EWidth.SetText("40");
  rig.EHeight.SetText("20");
  ASSERT_TRUE(rig.playback.ApplySpriteSize());
  EXPECT_EQ(rig.state.FrameRect, Rect(0, 0, 40, 20));
  EXPECT_EQ(rig.state.FrameBitmap.Width(), 40);
  EXPECT_EQ(rig.state.FrameBitmap.Height(), 20);
  EXPECT_EQ(rig.GameBox.widthRequests, std::vector<std::int32_t>{40}) << "asked once, for the sprite width";
  EXPECT_EQ(rig.GameBox.heightRequests, std::vector<std::int32_t>{20});
}

// 29 · 20 + 5 = 585 pixels hold 20 whole cells of the applied width 29.
TEST(Recount, CountsTheCellsOfAChangedStripUnderTheAppliedSizeOnly) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.playback.StartOrStop();
  rig.state.FrameIndex = 17;
  rig.LoadStrip(29 * 20 + 5, 29, 29);  // two cells added
  rig.EWidth.SetText("40");            // typed, not applied: no part of a recount
  rig.playback.RecountSprites();
  EXPECT_EQ(rig.state.SpriteCount, 20);
  EXPECT_EQ(rig.Lkol.Text(), "20");
  EXPECT_EQ(rig.state.SpriteWidth, 29);
  // The index may now be past the count; only the next tick brings it back into range.
  EXPECT_EQ(rig.state.FrameIndex, 17) << "left to the tick's wrap";
  EXPECT_TRUE(rig.Timer_Game.Enabled());

  // With no size applied, the count stays 0 and the caption keeps its earlier text.
  Rig unapplied;  // before any size is applied there is nothing to recount
  unapplied.LoadStrip(1000, 29, 29);
  unapplied.playback.RecountSprites();
  EXPECT_EQ(unapplied.state.SpriteCount, 0);
  EXPECT_EQ(unapplied.Lkol.Text(), "18");
}

TEST(ApplySize, FailedAllocationKeepsTheFrameBitmapDrawable) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.EWidth.SetText("100000");
  rig.EHeight.SetText("100000");
  EXPECT_EQ(ErrorOf([&] { rig.playback.ApplySpriteSize(); }), kOutOfResources);
  // The rectangle already holds the size although its bitmap could not be made, so the tick that
  // follows must clip to the bitmaps that exist.
  EXPECT_EQ(rig.state.FrameRect, Rect(0, 0, 100000, 100000));
  rig.playback.Tick();  // clipped everywhere: must not draw outside any bitmap
  EXPECT_EQ(rig.GameBox.frames, 1);
}

TEST(StartOrStop, TogglesPlaybackAndRestartsAtCellZero) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.state.FrameIndex = 5;
  rig.state.DelayLeft = 2;
  rig.playback.PlayBackward();

  rig.playback.StartOrStop();
  EXPECT_TRUE(rig.Timer_Game.Enabled());
  EXPECT_TRUE(rig.backend.running);
  EXPECT_FALSE(rig.BitBtn1.Enabled());
  EXPECT_EQ(rig.state.FrameIndex, 0);
  // Playing backward beforehand shows that starting keeps the step as well as the hold.
  EXPECT_EQ(rig.state.DelayLeft, 2) << "starting resets the cell only";
  EXPECT_EQ(rig.state.Step, -1);
  EXPECT_EQ(rig.GameBox.frames, 0) << "nothing is drawn at the click itself";

  // Stopping applies the size typed while playing: 524 / 50 gives 10 cells.
  rig.EWidth.SetText("50");  // a new size typed while playing is applied on stopping
  rig.playback.StartOrStop();
  EXPECT_FALSE(rig.Timer_Game.Enabled());
  EXPECT_FALSE(rig.backend.running);
  EXPECT_TRUE(rig.BitBtn1.Enabled());
  EXPECT_EQ(rig.Lkol.Text(), "10");
}

// Width 0 makes the apply step on stopping incomplete, so the stop never happens and the timer
// keeps running.
TEST(StartOrStop, WidthZeroWhilePlayingKeepsTheTimerRunning) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.playback.StartOrStop();
  rig.EWidth.SetText("0");
  rig.playback.StartOrStop();
  EXPECT_TRUE(rig.Timer_Game.Enabled());
  EXPECT_FALSE(rig.BitBtn1.Enabled());
  EXPECT_EQ(rig.Lkol.Text(), "0");
  EXPECT_EQ(rig.state.SpriteCount, 0);
}

TEST(StartOrStop, FailedCommandNeverChangesTheTimer) {
  // The three sizes fail on a non-numeric height, on a negative height and on an allocation too
  // large.
  const std::pair<const char*, const char*> sizes[] = {{"29", "abc"}, {"29", "-1"}, {"99999", "99999999"}};
  for (const auto& [width, height] : sizes) {
    Rig rig;
    rig.LoadStrip(524, 29, 29);
    rig.state.FrameIndex = 4;
    rig.EWidth.SetText(width);
    rig.EHeight.SetText(height);
    EXPECT_NE(ErrorOf([&] { rig.playback.StartOrStop(); }), "") << width << " x " << height;
    EXPECT_FALSE(rig.Timer_Game.Enabled()) << width << " x " << height;
    EXPECT_TRUE(rig.BitBtn1.Enabled()) << width << " x " << height;
    // Starting would have reset the index to 0; a 4 here shows the command failed before starting.
    EXPECT_EQ(rig.state.FrameIndex, 4) << width << " x " << height;
  }
}

struct PauseCase {
  std::string name;
  std::string text;
  std::string textAfter;
  std::uint32_t interval;
  bool delivers;
  friend void PrintTo(const PauseCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }
};

class SetPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(SetPause, SetsTheTimersInterval) {
  const PauseCase& c = GetParam();
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.playback.StartOrStop();
  rig.Edit1.SetText(c.text);
  rig.playback.SetPause();
  EXPECT_EQ(rig.Edit1.Text(), c.textAfter);
  EXPECT_EQ(rig.Timer_Game.Interval(), c.interval);
  EXPECT_TRUE(rig.Timer_Game.Enabled()) << "the pause never stops playback";
  EXPECT_EQ(rig.backend.running, c.delivers);
}

// Only an empty text or exactly "0" is replaced by the default 30. "00" parses to an interval of 0
// and delivers no ticks, and -1 wraps to 4294967295, the largest 32-bit value.
INSTANTIATE_TEST_SUITE_P(Commands, SetPause,
                         ::testing::Values(PauseCase{"EmptyBecomesDefault", "", "30", 30, true},
                                           PauseCase{"ZeroBecomesDefault", "0", "30", 30, true},
                                           PauseCase{"DoubleZeroFreezes", "00", "00", 0, false},
                                           PauseCase{"Typed", "45", "45", 45, true},
                                           PauseCase{"NegativeIsAVeryLongPause", "-1", "-1", 4294967295u, false}),
                         [](const auto& info) { return info.param.name; });

// backend.starts counts restarts of the period: the unchanged 30 adds none and the change to 31
// adds one.
TEST(SetPause, RestartsThePeriodOnlyWhenTheIntervalChanges) {
  Rig rig;
  rig.LoadStrip(524, 29, 29);
  rig.playback.StartOrStop();
  const int starts = rig.backend.starts;
  rig.playback.SetPause();  // "30" again
  EXPECT_EQ(rig.backend.starts, starts);
  rig.Edit1.SetText("31");
  rig.playback.SetPause();
  EXPECT_EQ(rig.backend.starts, starts + 1);
  EXPECT_EQ(rig.backend.period, 31u);
}

TEST(SetPause, BadTextKeepsTheInterval) {
  Rig rig;
  rig.Edit1.SetText("4294967296");
  // 4294967296 is one past the largest 32-bit unsigned value, so it is rejected and the interval
  // stays at its default.
  EXPECT_EQ(ErrorOf([&] { rig.playback.SetPause(); }), "'4294967296' is not a valid integer value");
  EXPECT_EQ(rig.Timer_Game.Interval(), 30u);
}

TEST(SetRepeatDelay, EmptyBecomesZeroAndTheHoldInProgressIsKept) {
  Rig rig;
  rig.state.RepeatDelay = 4;
  rig.state.DelayLeft = 3;
  rig.Edit2.SetText("");
  rig.playback.SetRepeatDelay();
  EXPECT_EQ(rig.Edit2.Text(), "0");
  EXPECT_EQ(rig.state.RepeatDelay, 0);
  // Only the repeat delay changes; the hold already counting down is left as it is.
  EXPECT_EQ(rig.state.DelayLeft, 3);

  rig.Edit2.SetText("1.5");
  EXPECT_EQ(ErrorOf([&] { rig.playback.SetRepeatDelay(); }), "'1.5' is not a valid integer value");
  EXPECT_EQ(rig.state.RepeatDelay, 0);
}

TEST(Direction, ChangesOnlyTheStep) {
  Rig rig;
  rig.state.FrameIndex = 2;
  rig.playback.PlayBackward();
  EXPECT_EQ(rig.state.Step, -1);
  rig.playback.PlayForward();
  EXPECT_EQ(rig.state.Step, 1);
  EXPECT_EQ(rig.state.FrameIndex, 2);
}

}  // namespace
}  // namespace flipstrip::testing
