#pragma once

#include <QObject>
#include <QSocketNotifier>

#include "platform/interrupt_signals.h"

class QWidget;

namespace flipstrip {

// Closes the window as soon as one of the interrupt signals is caught, as its close button would:
// a save under way stops and leaves nothing, and the application ends with its last window, for
// the program to end then as the signal would have ended it (InterruptSignals::EndAsCaught).
class ClosingOnInterrupt : public QObject {
  Q_OBJECT

 public:
  ClosingOnInterrupt(const InterruptSignals& interrupts, QWidget& window);

 private:
  QSocketNotifier notifier_;
};

}  // namespace flipstrip
