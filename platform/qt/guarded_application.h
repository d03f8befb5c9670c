#pragma once

#include <QApplication>

namespace flipstrip {

// The application object. Every handler catches at its own edge; this is the backstop for anything
// that still escapes the delivery of an event, since a C++ exception that crosses Qt's event loop
// ends the program. It is shown like any other and the loop goes on. Before any window exists, the
// application also puts in place the stand-ins for the fonts the layouts name, makes the windows'
// face its own font and has Qt's own texts in Russian, so that what Qt draws matches the windows.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace flipstrip
