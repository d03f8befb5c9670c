// "flipstrip FILE": the file given is opened once the window is shown, as if chosen. What the
// program prints for help, its version and a wrong command line is checked on the program itself
// (command_line_test.sh), which reads its command line before any application exists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <string>

#include "engine/viewer_state.h"
#include "forms/command_line.h"
#include "platform/qt/bitmap_image.h"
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

TEST_F(GivenFile, OpensOnceTheWindowIsShownAsIfChosen) {
  const std::string path = WriteStrip(90, 20, "walk.bmp").toStdString();
  OpenOnceShown(*MainForm, path);
  EXPECT_FALSE(MainForm->Loading()) << "not before the event loop runs";
  QCoreApplication::processEvents();
  WaitForTheLoad();
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(ImageView(MainForm->Image->Picture()), StripPixels(90, 20));
  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_EQ(MainForm->Loader().Watch().File().toStdString(), path) << "and is watched";
}

TEST_F(GivenFile, ThatFailsGetsTheBoxAndChangesNothing) {
  const std::string path = folder.filePath("missing.png").toStdString();
  OpenOnceShown(*MainForm, path);
  QCoreApplication::processEvents();
  WaitForTheLoad();
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text.toStdString(), "Cannot open file " + path + ".");
  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_TRUE(MainForm->isVisible());
}

}  // namespace
}  // namespace flipstrip::testing
