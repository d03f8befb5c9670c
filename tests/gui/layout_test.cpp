// The main window's geometry: where its controls stand, what widens with the window, and the
// order the Tab key walks.
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/window_placement.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

using Layout = StartedProgram;

// Each control's place in its parent's coordinates. Panel1 and Panel2 are as tall as the window
// below its menu bar, which the tests take from the window itself.
struct Place {
  const char* name;
  const char* parent;
  QRect rect;
};

std::vector<Place> DesignedPlaces(int clientHeight) {
  return {
      {"Panel1", "ClientArea", QRect(0, 0, 177, clientHeight)},
      {"Bevel1", "Panel1", QRect(14, 14, 149, 53)},
      {"Label1", "Panel1", QRect(17, 18, 144, 13)},
      {"Lkol", "Panel1", QRect(18, 38, 131, 19)},
      {"Bevel2", "Panel1", QRect(14, 76, 149, 141)},
      {"EWidth", "Panel1", QRect(28, 102, 120, 19)},
      {"EHeight", "Panel1", QRect(28, 154, 120, 19)},
      {"BitBtn1", "Panel1", QRect(50, 182, 75, 25)},
      {"RadioButton1", "Panel1", QRect(24, 244, 130, 17)},
      {"RadioButton2", "Panel1", QRect(24, 266, 130, 17)},
      // The bottom edge of 14, 268, 149 x 22: a sunken line two pixels high.
      {"Bevel3", "Panel1", QRect(14, 288, 149, 2)},
      {"Bevel4", "Panel1", QRect(14, 298, 149, 90)},
      {"Edit1", "Panel1", QRect(28, 322, 121, 21)},
      {"BitBtn3", "Panel1", QRect(48, 352, 75, 25)},
      {"Bevel5", "Panel1", QRect(14, 398, 149, 90)},
      {"Edit2", "Panel1", QRect(28, 422, 121, 21)},
      {"BitBtn4", "Panel1", QRect(48, 452, 75, 25)},
      {"BitBtn2", "Panel1", QRect(28, 508, 121, 25)},
      {"Panel2", "ClientArea", QRect(177, 0, 423, clientHeight)},
      {"Panel3", "Panel2", QRect(1, 1, 421, 218)},
      // Inside Panel3's two 2-pixel bevels.
      {"ScrollBox1", "Panel3", QRect(4, 4, 413, 210)},
      {"Image", "qt_scrollarea_viewport", QRect(0, 0, 524, 29)},
      {"Panel4", "Panel2", QRect(1, 219, 421, 326)},
      // 10, 10 of Panel4's client area, which lies inside its 2-pixel single border.
      {"GameBox", "Panel4", QRect(12, 12, 397, 302)},
  };
}

void ExpectPlaces(const std::vector<Place>& places) {
  for (const Place& place : places) {
    const auto* widget = MainForm->findChild<QWidget*>(place.name);
    ASSERT_NE(widget, nullptr) << place.name;
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), place.parent) << place.name;
    EXPECT_EQ(widget->geometry(), place.rect) << place.name;
  }
}

TEST_F(Layout, TheWindowIs600By600CentredOnTheScreen) {
  EXPECT_EQ(MainForm->size(), QSize(600, 600));
  EXPECT_EQ(MainForm->pos(), CentredPosition(MainForm->screen()->geometry(), QSize(600, 600)));
}

TEST_F(Layout, EveryControlStandsAtItsDesignedPlace) {
  ExpectPlaces(DesignedPlaces(MainForm->ClientArea->height()));
  EXPECT_EQ(MainForm->ClientArea->height(), 600 - MainForm->menuBar()->height());
}

TEST_F(Layout, WideningTheWindowWidensTheRightColumnButNotTheDrawingArea) {
  MainForm->resize(800, 600);
  const int clientHeight = MainForm->ClientArea->height();
  ExpectPlaces({
      {"Panel1", "ClientArea", QRect(0, 0, 177, clientHeight)},
      {"Panel2", "ClientArea", QRect(177, 0, 623, clientHeight)},
      {"Panel3", "Panel2", QRect(1, 1, 621, 218)},
      {"ScrollBox1", "Panel3", QRect(4, 4, 613, 210)},
      {"Panel4", "Panel2", QRect(1, 219, 421, 326)},
      {"GameBox", "Panel4", QRect(12, 12, 397, 302)},
  });
}

// The height is fixed at 600 and the width is at least 600, whatever is asked.
struct ResizeCase {
  const char* name;
  QSize asked;
  QSize got;
};

class Resize : public StartedProgram, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resize, KeepsTheHeightAndAMinimumWidth) {
  MainForm->resize(GetParam().asked);
  EXPECT_EQ(MainForm->size(), GetParam().got);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(ResizeCase{"Wider", QSize(900, 600), QSize(900, 600)},
                                           ResizeCase{"Taller", QSize(700, 800), QSize(700, 600)},
                                           ResizeCase{"Lower", QSize(700, 400), QSize(700, 600)},
                                           ResizeCase{"Narrower", QSize(500, 600), QSize(600, 600)}),
                         CaseName());

TEST_F(Layout, TabWalksTheSettingsWithStartAndStopBeforeTheDelay) {
  const std::vector<std::string> designed{"EWidth", "EHeight",  "BitBtn1", "RadioButton1", "RadioButton2",
                                          "Edit1",  "BitBtn3", "BitBtn2", "BitBtn4",      "Edit2"};
  std::vector<std::string> walked;
  QWidget* widget = MainForm->EWidth;
  do {
    if (widget->focusPolicy() & Qt::TabFocus) walked.push_back(widget->objectName().toStdString());
    widget = widget->nextInFocusChain();
  } while (widget != MainForm->EWidth);
  EXPECT_EQ(walked, designed);
}

}  // namespace
}  // namespace flipstrip::testing
