/*
 * Delivers each event inside RunGuarded; if delivery throws, handled stays false and notify
 * returns false.
 */
#include "platform/qt/guarded_application.h"

#include "platform/qt/exception_box.h"

namespace flipstrip {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace flipstrip
