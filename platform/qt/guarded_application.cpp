#include "platform/qt/guarded_application.h"

#include "platform/qt/exception_box.h"
#include "platform/qt/fonts.h"
#include "platform/qt/translation.h"

namespace flipstrip {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
  InstallFontSubstitutes();
  setFont(DesignFont());
  // Without the translation Qt's texts stay English: worse to read, but no reason not to start.
  InstallQtTranslation(*this);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace flipstrip
