// Interrupt signals caught rather than ending the program at once: the first is kept and wakes a
// reader of the pipe, and the program then ends by it, with the status its default action gives.
#include "platform/interrupt_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace flipstrip {
namespace {

bool Readable(int descriptor) {
  pollfd wait{descriptor, POLLIN, 0};
  return poll(&wait, 1, 0) == 1;
}

class InterruptSignalsTest : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Signals, InterruptSignalsTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_P(InterruptSignalsTest, IsKeptThenEndsTheProgramByItself) {
  EXPECT_EXIT(
      {
        const InterruptSignals interrupts;
        if (interrupts.Caught() != 0 || Readable(interrupts.Descriptor())) std::_Exit(2);
        interrupts.EndAsCaught();  // nothing caught: returns
        raise(GetParam());
        raise(SIGTERM);  // a second is not the one kept
        if (interrupts.Caught() != GetParam() || !Readable(interrupts.Descriptor())) std::_Exit(3);
        interrupts.EndAsCaught();
        std::_Exit(4);
      },
      ::testing::KilledBySignal(GetParam()), "");
}

TEST(InterruptSignals, GivesTheSignalsBackAsTheyWere) {
  EXPECT_EXIT(
      {
        { const InterruptSignals interrupts; }
        raise(SIGTERM);
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace flipstrip
