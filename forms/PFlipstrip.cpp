// The program entry. The viewer state's bitmaps already exist: they are made at module start-up,
// before the application.
#include <QIcon>
#include <QString>

#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/guarded_application.h"

namespace {

// The icon is drawn at each size the desktop may ask for, so none is scaled from another.
QIcon ApplicationIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/images/icons/flipstrip-%1.png").arg(side));
  return icon;
}

}  // namespace

// The command line is not the program's: Qt takes its own options from it, and the rest is ignored.
int main(int argc, char* argv[]) {
  flipstrip::GuardedApplication application(argc, argv);
  try {
    // The name, not the display name: Qt would add a display name to every window's caption.
    flipstrip::GuardedApplication::setApplicationName(flipstrip::kApplicationTitle);
    const flipstrip::ApplicationWindows windows;
    flipstrip::GuardedApplication::setWindowIcon(ApplicationIcon());
    flipstrip::MainForm->show();
    flipstrip::GuardedApplication::exec();
  } catch (...) {
    flipstrip::ShowCurrentException();
  }
  return 0;
}
