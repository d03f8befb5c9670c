#pragma once

#include <QApplication>

namespace flipstrip {

// The application object. Every handler catches at its own edge; this is the backstop for anything
// that still escapes the delivery of an event, since a C++ exception that crosses Qt's event loop
// ends the program. It is shown like any other and the loop goes on.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace flipstrip
