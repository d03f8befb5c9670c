// The GUI tests run inside the application object the program uses, set up as the program sets it
// up, so its backstop is under test too, and any Qt warning fails the test it happens in: a layout
// that binds a handler that does not exist only warns.
#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/application_setup.h"
#include "forms/application_windows.h"
#include "platform/qt/guarded_application.h"

namespace {

// The offscreen platform has no window manager to tell a window's size limits to, and says so
// whenever a shown window's limits change.
const char kOffscreenHasNoSizeHints[] = "This plugin does not support propagateSizeHints()";

void FailOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || message == kOffscreenHasNoSizeHints) return;
  ADD_FAILURE() << "Qt: " << message.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests, as the build does, needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  flipstrip::GuardedApplication application(argc, argv);
  flipstrip::SetUpApplication(application);
  flipstrip::GuardedApplication::setApplicationName(flipstrip::kApplicationTitle);
  qInstallMessageHandler(FailOnWarning);
  return RUN_ALL_TESTS();
}
