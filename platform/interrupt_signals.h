#pragma once

namespace flipstrip {

// The signals that ask a program to end: Ctrl+C in a terminal (SIGINT), kill's own (SIGTERM) and a
// terminal closing (SIGHUP). While an InterruptSignals lives they end nothing by themselves: the
// first one caught is kept, for the work under way to stop as a cancel stops it and remove what it
// has half written, and then for the program to end as that signal would have ended it
// (EndAsCaught), so that whoever started it sees the signal's status. Only one lives at a time.
class InterruptSignals {
 public:
  InterruptSignals();
  // Gives the signals back the actions they had before.
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  // The signal caught first, or 0; from any thread.
  int Caught() const;
  // Becomes readable as a signal is caught, for an event loop to wake to; read it empty.
  int Descriptor() const;

  // When a signal was caught, ends the program by it, with its default action; else returns.
  void EndAsCaught() const;
};

}  // namespace flipstrip
