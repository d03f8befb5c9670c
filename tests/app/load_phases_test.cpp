// The strip loader's phases as whole sequences of events, each step written as what the loader is
// in afterwards and what it does: "Opening +open" reads "now opening, having started the open's
// decode". Effects, in the order they happen: "stop" (asks the running decode to stop), "opened" or
// "reloaded" (the window takes the picture), "+open" or "+reload" (a decode starts), "box" (the
// failure is shown).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/load_phases.h"

namespace flipstrip::testing {
namespace {

// Gives the phase names used in the table strings; a value outside the six listed cases gives "?".
std::string NameOf(LoadPhase phase) {
  switch (phase) {
    case LoadPhase::kIdle: return "Idle";
    case LoadPhase::kOpening: return "Opening";
    case LoadPhase::kOpeningChanged: return "OpeningChanged";
    case LoadPhase::kReloading: return "Reloading";
    case LoadPhase::kReloadingChanged: return "ReloadingChanged";
    case LoadPhase::kYielding: return "Yielding";
  }
  return "?";
}

// Appends effects in a fixed order (phase, stop, use, start, box), so table strings must list them
// the same way, e.g. "Reloading reloaded +reload".
std::string Describe(const LoadStep& step) {
  std::string text = NameOf(step.next);
  if (step.cancelDecode) text += " stop";
  if (step.use == LoadUse::kOpened) text += " opened";
  if (step.use == LoadUse::kReloaded) text += " reloaded";
  if (step.start == LoadStart::kOpen) text += " +open";
  if (step.start == LoadStart::kReload) text += " +reload";
  if (step.showFailure) text += " box";
  return text;
}

// One table row: events fed in from Idle, and the expected description after each one.
struct Sequence {
  const char* name;
  std::vector<LoadEvent> events;
  std::vector<std::string> steps;  // one per event
  // Makes gtest print the row's name instead of the struct's raw bytes when a case fails.
  friend void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }
};

class LoadPhases : public ::testing::TestWithParam<Sequence> {};

// Starts from Idle and passes each step's next phase into the following call, so every expected
// string depends on all the events before it.
TEST_P(LoadPhases, WalkAsWritten) {
  const Sequence& sequence = GetParam();
  // A table whose event and step counts differ stops here, so a broken row is not reported as a
  // loader fault.
  ASSERT_EQ(sequence.events.size(), sequence.steps.size()) << "the table itself";
  LoadPhase phase = LoadPhase::kIdle;
  std::vector<std::string> walked;
  for (const LoadEvent event : sequence.events) {
    const LoadStep step = NextLoadStep(phase, event);
    walked.push_back(Describe(step));
    phase = step.next;
  }
  // Compares the whole walk at once, so a failure prints every step taken next to the expected
  // ones.
  EXPECT_EQ(walked, sequence.steps);
}

using enum LoadEvent;

// Each row's name becomes the test name through the lambda, so names must be unique and made of
// letters, digits and underscores. The rows check that a pending change, kept in the Changed
// phases and in Yielding, is reloaded after an open fails or is cancelled, is dropped when the
// open succeeds, and that several changes during one reload lead to just one more reload.
INSTANTIATE_TEST_SUITE_P(
    Loader, LoadPhases,
    ::testing::Values(
        Sequence{"AnOpenThatSucceeds", {kOpen, kDecoded}, {"Opening +open", "Idle opened"}},
        Sequence{"AnOpenThatFailsShowsWhy", {kOpen, kFailed}, {"Opening +open", "Idle box"}},
        Sequence{"AnOpenCancelledSaysNothing", {kOpen, kCancel, kStopped}, {"Opening +open", "Opening stop", "Idle"}},
        Sequence{"ASecondOpenWhileOneRunsIsNotTaken", {kOpen, kOpen, kDecoded}, {"Opening +open", "Opening", "Idle opened"}},
        Sequence{"AChangeIsReloaded", {kFileChanged, kDecoded}, {"Reloading +reload", "Idle reloaded"}},
        Sequence{"AFailedReloadSaysNothing", {kFileChanged, kFailed}, {"Reloading +reload", "Idle"}},
        Sequence{"ACancelLeavesAReloadAlone", {kFileChanged, kCancel, kDecoded},
                 {"Reloading +reload", "Reloading", "Idle reloaded"}},
        Sequence{"AChangeDuringAReloadIsReloadedOnceMore", {kFileChanged, kFileChanged, kFileChanged, kDecoded, kDecoded},
                 {"Reloading +reload", "ReloadingChanged", "ReloadingChanged", "Reloading reloaded +reload",
                  "Idle reloaded"}},
        Sequence{"AChangeDuringAReloadThatFailsIsStillReloaded", {kFileChanged, kFileChanged, kFailed, kDecoded},
                 {"Reloading +reload", "ReloadingChanged", "Reloading +reload", "Idle reloaded"}},
        Sequence{"AnOpenDuringAReloadStopsItAndStarts", {kFileChanged, kOpen, kStopped, kDecoded},
                 {"Reloading +reload", "Yielding stop", "OpeningChanged +open", "Idle opened"}},
        Sequence{"AnOpenDuringAReloadThatFailsLoadsTheChangeAfterItsBox", {kFileChanged, kOpen, kStopped, kFailed, kDecoded},
                 {"Reloading +reload", "Yielding stop", "OpeningChanged +open", "Reloading +reload box",
                  "Idle reloaded"}},
        Sequence{"AnOpenCancelledWhileTheReloadStopsLoadsTheChange", {kFileChanged, kOpen, kCancel, kStopped, kDecoded},
                 {"Reloading +reload", "Yielding stop", "ReloadingChanged", "Reloading +reload", "Idle reloaded"}},
        Sequence{"AChangeWhileTheReloadStopsIsLoadedIfTheOpenFails",
                 {kFileChanged, kOpen, kFileChanged, kOpen, kStopped, kFailed},
                 {"Reloading +reload", "Yielding stop", "Yielding", "Yielding", "OpeningChanged +open",
                  "Reloading +reload box"}},
        Sequence{"AChangeDuringAnOpenThatSucceedsIsDropped", {kOpen, kFileChanged, kDecoded},
                 {"Opening +open", "OpeningChanged", "Idle opened"}},
        Sequence{"AChangeDuringAnOpenThatFailsIsLoadedAfterItsBox", {kOpen, kFileChanged, kFailed, kDecoded},
                 {"Opening +open", "OpeningChanged", "Reloading +reload box", "Idle reloaded"}},
        Sequence{"AChangeDuringAnOpenThatIsCancelledIsLoaded", {kOpen, kFileChanged, kCancel, kStopped, kDecoded},
                 {"Opening +open", "OpeningChanged", "OpeningChanged stop", "Reloading +reload", "Idle reloaded"}},
        Sequence{"NothingHappensToIdleButAnOpenOrAChange", {kCancel, kDecoded, kStopped, kFailed},
                 {"Idle", "Idle", "Idle", "Idle"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Yielding counts as opening: the open is already requested while the reload's decode is being
// stopped, before the open's own decode starts. Both reloading phases and Idle do not count.
TEST(LoadPhases, AnOpenIsUnderWayFromItsStartToItsEndEvenWhileAReloadMakesWayForIt) {
  EXPECT_FALSE(IsOpening(LoadPhase::kIdle));
  EXPECT_TRUE(IsOpening(LoadPhase::kOpening));
  EXPECT_TRUE(IsOpening(LoadPhase::kOpeningChanged));
  EXPECT_TRUE(IsOpening(LoadPhase::kYielding));
  EXPECT_FALSE(IsOpening(LoadPhase::kReloading));
  EXPECT_FALSE(IsOpening(LoadPhase::kReloadingChanged));
}

}  // namespace
}  // namespace flipstrip::testing
