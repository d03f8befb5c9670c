#include "platform/qt/guarded_application.h"

#include "platform/qt/exception_box.h"
#include "platform/qt/fonts.h"

namespace flipstrip {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallFontSubstitutes();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace flipstrip
