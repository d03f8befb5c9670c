// The program entry. The viewer state's bitmaps already exist: they are made at module start-up,
// before the application.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <future>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "app/application_setup.h"
#include "app/closing_on_interrupt.h"
#include "app/font_config_preload.h"
#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "forms/command_line.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/file_names.h"
#include "platform/qt/guarded_application.h"
#include "platform/qt/picture_reader.h"
#include "platform/interrupt_signals.h"

namespace {

// The icon is drawn at each size the desktop may ask for, so none is scaled from another. Every size
// goes to the window system with the main window, so all are read before it is shown: on a thread of
// their own, while the window thread builds the windows. That thread then loads Qt's image-format
// plugins for the main window's menu bar, after the icon, since reading it would wait for them.
std::vector<QImage> ReadIconSizesAndLoadImagePlugins() {
  std::vector<QImage> sizes;
  for (const int side : {16, 24, 32, 48, 64, 128, 256})
    sizes.push_back(flipstrip::ReadPicture(QStringLiteral(":/images/icons/flipstrip-%1.png").arg(side), "png"));
  flipstrip::LoadImageFormatPlugins();
  return sizes;
}

// Pixmaps belong to the window thread, so the icon is put together there.
QIcon IconOf(const std::vector<QImage>& sizes) {
  QIcon icon;
  for (const QImage& size : sizes) icon.addPixmap(QPixmap::fromImage(size));
  return icon;
}

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << flipstrip::FileNameText(argv[i]);
  return arguments;
}

}  // namespace

// "flipstrip [FILE]": the command line is read before anything else, so help and the version need
// no display; a file given is opened once the main window is shown, which it is even when the file
// fails to open.
int main(int argc, char* argv[]) {
  const flipstrip::CommandAction action = flipstrip::ParseCommandLine(Arguments(argc, argv));
  if (const auto* exporting = std::get_if<flipstrip::ExportWithoutWindow>(&action))
    return flipstrip::RunWithoutWindow(*exporting);
  if (const auto* listing = std::get_if<flipstrip::ListSheetTags>(&action)) return flipstrip::RunWithoutWindow(*listing);
  if (const auto* leaving = std::get_if<flipstrip::PrintAndLeave>(&action)) return flipstrip::RunWithoutWindow(*leaving);
  const flipstrip::OpenWindow& open = std::get<flipstrip::OpenWindow>(action);
  // Caught from the start, so that a signal ends the program only once the windows are gone, and
  // with them any save under way and its half-written file.
  const flipstrip::InterruptSignals interrupts;
  std::jthread fontConfig = flipstrip::PreloadFontConfig();
  std::optional<flipstrip::GuardedApplication> application;
  try {
    application.emplace(argc, argv);
    // Qt reads the font configuration when the application's font is chosen; by then it has been
    // read once already, and is not read twice at once.
    fontConfig.join();
    flipstrip::SetUpApplication(*application);
    // Ends before the application: on leaving this block, also through an exception.
    std::future<std::vector<QImage>> iconSizes = std::async(std::launch::async, ReadIconSizesAndLoadImagePlugins);
    // The name, not the display name: Qt would add a display name to every window's caption.
    flipstrip::GuardedApplication::setApplicationName(flipstrip::kApplicationTitle);
    const flipstrip::ApplicationWindows windows;
    // The main window's own icon goes to the window system once, with the window; as the
    // application's icon, Qt would send all its sizes twice before the window is shown. Every later
    // window, none of which is shown before this one, takes it from the application.
    const QIcon icon = IconOf(iconSizes.get());
    flipstrip::MainForm->setWindowIcon(icon);
    const flipstrip::ClosingOnInterrupt closing(interrupts, *flipstrip::MainForm);
    flipstrip::MainForm->show();
    flipstrip::GuardedApplication::setWindowIcon(icon);
    if (open.file) flipstrip::OpenOnceShown(*flipstrip::MainForm, *open.file);
    flipstrip::GuardedApplication::exec();
  } catch (...) {
    // A box needs the application: without one there is nothing to show the failure with.
    if (application) flipstrip::ShowCurrentException();
  }
  interrupts.EndAsCaught();
  return 0;
}
