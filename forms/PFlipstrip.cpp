// The program entry. The viewer state's bitmaps already exist: they are made at module start-up,
// before the application.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <thread>

#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/font_config_preload.h"
#include "platform/qt/guarded_application.h"
#include "platform/qt/picture_reader.h"

namespace {

// The icon is drawn at each size the desktop may ask for, so none is scaled from another. Every size
// goes to the window system with the main window, so all are read before it is shown.
QIcon ApplicationIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
    const QString resource = QStringLiteral(":/images/icons/flipstrip-%1.png").arg(side);
    icon.addPixmap(QPixmap::fromImage(flipstrip::ReadPicture(resource, "png")));
  }
  return icon;
}

}  // namespace

// The command line is not the program's: Qt takes its own options from it, and the rest is ignored.
int main(int argc, char* argv[]) {
  std::jthread fontConfig = flipstrip::PreloadFontConfig();
  flipstrip::GuardedApplication application(argc, argv);
  // Qt reads the font configuration with the first window; by now it has been read once already.
  fontConfig.join();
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
