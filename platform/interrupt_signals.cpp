#include "platform/interrupt_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <iterator>

namespace flipstrip {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler touches, which must be safe in a signal handler: a lock-free atomic and write.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);
int wakeUp[2] = {-1, -1};  // the self-pipe: read end, write end
struct sigaction before[sizeof kSignals / sizeof *kSignals];

void Catch(int signal) {
  const int savedErrno = errno;
  int none = 0;
  caught.compare_exchange_strong(none, signal);
  const char byte = 1;
  // A full pipe already wakes its reader.
  (void)!write(wakeUp[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

InterruptSignals::InterruptSignals() {
  caught = 0;
  if (pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) wakeUp[0] = wakeUp[1] = -1;
  struct sigaction action {};
  action.sa_handler = Catch;
  sigemptyset(&action.sa_mask);
  // The work goes on through a signal as it would without one, its system calls restarted.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &before[i]);
}

InterruptSignals::~InterruptSignals() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &before[i], nullptr);
  for (int& end : wakeUp) {
    if (end >= 0) close(end);
    end = -1;
  }
}

int InterruptSignals::Caught() const { return caught; }

int InterruptSignals::Descriptor() const { return wakeUp[0]; }

void InterruptSignals::EndAsCaught() const {
  const int signal = caught;
  if (signal == 0) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

}  // namespace flipstrip
