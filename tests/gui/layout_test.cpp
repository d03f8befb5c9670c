// The main window's geometry: its size and place on the screen, where its controls stand, what
// widens with the window, and the order the Tab key walks.
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "app/window_placement.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

using Layout = StartedProgram;

// The window below its menu bar, whose height depends on the font.
constexpr int kClientHeight = 546;

int MenuBarHeight() { return MainForm->menuBar()->height(); }

// Each control's place in its parent's coordinates.
struct Place {
  const char* name;
  const char* parent;
  QRect rect;
};

std::vector<Place> DesignedPlaces() {
  return {
      {"Panel1", "ClientArea", QRect(0, 0, 177, kClientHeight)},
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
      // Panel2 fills the rest, 8 pixels wider than designed, so that Panel4 shows whole.
      {"Panel2", "ClientArea", QRect(177, 0, 423, kClientHeight)},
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

TEST_F(Layout, TheWindowIs600WideAndItsMenuBarPlus546HighCentredOnTheScreenByItsFrame) {
  EXPECT_EQ(MainForm->size(), QSize(600, MenuBarHeight() + kClientHeight));
  EXPECT_EQ(MainForm->ClientArea->geometry(), QRect(0, MenuBarHeight(), 600, kClientHeight));
  // Qt's offscreen platform frames its windows, as a window manager does, which tells centring by
  // the frame from centring by the window itself.
  const QRect frame = MainForm->frameGeometry();
  ASSERT_NE(frame.size(), MainForm->size());
  EXPECT_EQ(frame.topLeft(), CentredPosition(MainForm->screen()->geometry(), frame.size()));
}

TEST_F(Layout, EveryControlStandsAtItsDesignedPlace) { ExpectPlaces(DesignedPlaces()); }

TEST_F(Layout, TheDrawingAreaEndsOnePixelAboveTheWindowsBottomAndTheStartButton13Above) {
  const QWidget& panel4 = *MainForm->findChild<QWidget*>("Panel4");
  const int panel4Bottom = panel4.mapTo(MainForm, QPoint(0, panel4.height() - 1)).y();
  EXPECT_EQ(MainForm->height() - 1 - panel4Bottom, 1);
  const int buttonBottom = MainForm->BitBtn2->mapTo(MainForm, QPoint(0, MainForm->BitBtn2->height() - 1)).y();
  EXPECT_EQ(MainForm->height() - 1 - buttonBottom, 13);
}

// The client area was designed 592 wide, which would cut off Panel4's right edge: the window is
// never that narrow, but the panels still follow their design there.
TEST_F(Layout, AtTheDesignedWidthPanel2HasItsDesignedSize) {
  MainForm->setMinimumWidth(592);
  MainForm->resize(592, MainForm->height());
  ExpectPlaces({
      {"Panel1", "ClientArea", QRect(0, 0, 177, kClientHeight)},
      {"Panel2", "ClientArea", QRect(177, 0, 415, kClientHeight)},
  });
}

TEST_F(Layout, WideningTheWindowWidensTheRightColumnButNotTheDrawingArea) {
  MainForm->resize(800, MainForm->height());
  ExpectPlaces({
      {"Panel1", "ClientArea", QRect(0, 0, 177, kClientHeight)},
      {"Panel2", "ClientArea", QRect(177, 0, 623, kClientHeight)},
      {"Panel3", "Panel2", QRect(1, 1, 621, 218)},
      {"ScrollBox1", "Panel3", QRect(4, 4, 613, 210)},
      {"Panel4", "Panel2", QRect(1, 219, 421, 326)},
      {"GameBox", "Panel4", QRect(12, 12, 397, 302)},
  });
}

// The height stays the menu bar's plus 546 and the width is at least 600, whatever is asked.
struct ResizeCase {
  const char* name;
  QSize asked;
  int width;
  friend void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }
};

class Resize : public StartedProgram, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resize, KeepsTheHeightAndAMinimumWidth) {
  const int height = MenuBarHeight() + kClientHeight;
  EXPECT_EQ(MainForm->minimumHeight(), height);
  EXPECT_EQ(MainForm->maximumHeight(), height) << "the window system is told the height is fixed";
  MainForm->resize(GetParam().asked);
  EXPECT_EQ(MainForm->size(), QSize(GetParam().width, height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Resize,
                         ::testing::Values(ResizeCase{"Wider", QSize(900, 566), 900},
                                           ResizeCase{"Taller", QSize(700, 800), 700},
                                           ResizeCase{"Lower", QSize(700, 400), 700},
                                           ResizeCase{"Narrower", QSize(500, 566), 600}),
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
