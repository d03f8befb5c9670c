/*
 * Wakes when the interrupt descriptor becomes readable, drains it and closes the window.
 */
#include "app/closing_on_interrupt.h"

#include <unistd.h>

#include <QWidget>

namespace flipstrip {

ClosingOnInterrupt::ClosingOnInterrupt(const InterruptSignals& interrupts, QWidget& window)
    : notifier_(interrupts.Descriptor(), QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, &window, [this, &window] {
    char bytes[16];
    // Reading everything waiting keeps the notifier from firing again for the same signals.
    while (read(int(notifier_.socket()), bytes, sizeof bytes) > 0) {
    }
    window.close();
  });
}

}  // namespace flipstrip
