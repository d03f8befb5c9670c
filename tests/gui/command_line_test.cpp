// "flipstrip FILE": the file given is opened once the window is shown. What the
// program prints for help, its version and a wrong command line is checked on the program itself
// (command_line_test.sh), which reads its command line before any application exists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <string>

#include "engine/viewer_state.h"
#include "forms/command_line.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

TEST(Arguments, AFileIsTakenWithItsFullPath) {
  const CommandLine line = ParseCommandLine({"flipstrip", "strips/walk.png"});
  EXPECT_TRUE(line.run);
  ASSERT_TRUE(line.file.has_value());
  EXPECT_EQ(*line.file, QDir::current().absoluteFilePath("strips/walk.png").toStdString());
}

using GivenFile = PlayingProgram;

// The main window is shown first, whether the file then opens or fails; that it then opens as if
// chosen in the dialog is one of the opening routes.
TEST_F(GivenFile, OpensOnlyOnceTheEventLoopRuns) {
  OpenOnceShown(*MainForm, WriteStrip(90, 20, "walk.bmp").toStdString());
  EXPECT_FALSE(MainForm->Loading());
  QCoreApplication::processEvents();
  WaitForTheLoad();
  EXPECT_EQ(Viewer.StripWidth, 90);
}

}  // namespace
}  // namespace flipstrip::testing
