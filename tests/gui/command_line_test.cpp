// "flipstrip FILE": the file given is opened once the window is shown. What the
// program prints for help, its version and a wrong command line is checked on the program itself
// (command_line_test.sh), which reads its command line before any application exists.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include "engine/viewer_state.h"
#include "forms/command_line.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

TEST(Arguments, AFileIsTakenWithItsFullPath) {
  const CommandAction action = ParseCommandLine({"flipstrip", "strips/walk.png"});
  ASSERT_TRUE(std::holds_alternative<OpenWindow>(action));
  const OpenWindow& open = std::get<OpenWindow>(action);
  ASSERT_TRUE(open.file.has_value());
  EXPECT_EQ(*open.file, QDir::current().absoluteFilePath("strips/walk.png").toStdString());
}

// What each option of the export becomes: the settings value the export plays, filled directly.
struct OptionCase {
  std::string name;
  QStringList options;
  std::function<void(PlaySettings&)> expected;  // from the designed settings
  friend void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }
};

class ExportOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ExportOptions, FillTheSettingsTheyName) {
  const OptionCase& c = GetParam();
  const CommandAction action =
      ParseCommandLine(QStringList{"flipstrip", "--export", "out.gif"} + c.options + QStringList{"walk.png"});
  ASSERT_TRUE(std::holds_alternative<ExportWithoutWindow>(action))
      << std::get<PrintAndLeave>(action).text.substr(0, 200);
  StripExportSettings expected;
  expected.strip = "walk.png";
  expected.out = "out.gif";
  c.expected(expected.play);
  EXPECT_EQ(std::get<ExportWithoutWindow>(action).settings, expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachOption, ExportOptions,
    ::testing::Values(
        OptionCase{"None", {}, [](PlaySettings&) {}},
        OptionCase{"Size", {"--size", "32x16"},
                   [](PlaySettings& p) {
                     p.SpriteWidth = 32;
                     p.SpriteHeight = 16;
                   }},
        OptionCase{"Pause", {"--pause", "80"},
                   [](PlaySettings& p) {
                     p.PauseMs = 80;
                     p.FileDurations = false;
                   }},
        OptionCase{"Delay", {"--delay", "4"}, [](PlaySettings& p) { p.RepeatDelay = 4; }},
        OptionCase{"DelayZero", {"--delay", "0"}, [](PlaySettings& p) { p.RepeatDelay = 0; }},
        OptionCase{"Backward", {"--backward"}, [](PlaySettings& p) { p.Step = -1; }},
        OptionCase{"PingPong", {"--ping-pong"}, [](PlaySettings& p) { p.PingPong = true; }},
        OptionCase{"Row", {"--row", "3"}, [](PlaySettings& p) { p.Layout.Row = 3; }},
        OptionCase{"AllRows", {"--all-rows"}, [](PlaySettings& p) { p.Layout.AllRows = true; }},
        OptionCase{"Margin", {"--margin", "3,5"}, [](PlaySettings& p) { p.Layout.Spacing = {3, 5, 0, 0}; }},
        OptionCase{"Gap", {"--gap", "2,7"}, [](PlaySettings& p) { p.Layout.Spacing = {0, 0, 2, 7}; }},
        OptionCase{"Zoom", {"--zoom", "6"}, [](PlaySettings& p) { p.Zoom = 6; }},
        OptionCase{"NamedBackdrop", {"--backdrop", "Checker"}, [](PlaySettings& p) { p.Backdrop = TBackdrop::Checker(); }},
        OptionCase{"HexBackdrop", {"--backdrop", "#10A0fF"},
                   [](PlaySettings& p) { p.Backdrop = TBackdrop::Colour(0x10A0FF); }},
        OptionCase{"Together",
                   {"--ping-pong", "--margin", "1,2", "--gap", "3,4", "--backward", "--delay", "9", "--pause", "15"},
                   [](PlaySettings& p) {
                     p.PingPong = true;
                     p.Layout.Spacing = {1, 2, 3, 4};
                     p.Step = -1;
                     p.RepeatDelay = 9;
                     p.PauseMs = 15;
                     p.FileDurations = false;
                   }},
        OptionCase{"Tag", {"--tag", "walk"}, [](PlaySettings& p) { p.Tag = "walk"; }}),
    [](const auto& info) { return info.param.name; });

// A value that is not wholly what its option takes is refused, with the usage, and nothing runs.
TEST(ExportOptions, AValueNotWhollyANumberIsAUsageError) {
  for (const QStringList& wrong : {QStringList{"--pause", "50ms"}, QStringList{"--size", "32x16px"},
                                   QStringList{"--margin", "1,2,3"}, QStringList{"--zoom", "9"},
                                   QStringList{"--delay", "-1"}, QStringList{"--backdrop", "#12345g"}}) {
    const CommandAction action =
        ParseCommandLine(QStringList{"flipstrip", "--export", "out.gif"} + wrong + QStringList{"walk.png"});
    ASSERT_TRUE(std::holds_alternative<PrintAndLeave>(action)) << wrong.join(' ').toStdString();
    EXPECT_EQ(std::get<PrintAndLeave>(action).exitStatus, kUsageError);
    EXPECT_TRUE(std::get<PrintAndLeave>(action).toStandardError);
  }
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
