// A grid sheet in the main window: cut through the layout window, a cell picked with a click in the
// strip view at any zoom, stepped through with the wheel and the keys while stopped, and all rows
// played through the strip view's menu; as the drawing area's pixels show it.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "app/window_placement.h"
#include "engine/viewer_state.h"
#include "forms/USheetLayout.h"
#include "tests/gui/pixel_checks.h"
#include "tests/gui/sheet_program.h"

namespace flipstrip::testing {
namespace {

// Whether the drawing area shows the cell at 1×, from its top-left corner, and nothing beside it.
::testing::AssertionResult ShowsSheetCell(int column, int row) {
  // Grabbed once, so both checks below look at the same frame.
  const QImage shown = DrawingArea();
  ::testing::AssertionResult cell = ShowsBlocksOf(shown, SheetCell(column, row), 1, QRect(0, 0, 29, 29));
  // Adds which cell was expected, since several tests check many cells in a row.
  if (!cell) return cell << " (cell " << column << " of row " << row << ")";
  // Everything right of column 29 must be background. A frame drawn wider, or shifted right, fails
  // here.
  if (!AllPixelsAre(shown, QRect(29, 0, shown.width() - 29, shown.height()), Background()))
    return ::testing::AssertionFailure() << "something beside the cell";
  return ::testing::AssertionSuccess();
}

using Sheet = SheetProgram;

TEST_F(Sheet, TheLayoutWindowCutsTheSheetAndTheCountShows) {
  // These are the fixture's kSpacingTexts, entered through the layout window.
  EXPECT_EQ(Viewer.Layout.Spacing, (SheetSpacing{3, 5, 2, 4}));
  EXPECT_EQ(MainForm->Lkol->text(), "3") << "one row of three";
  // Across: 3 + 3×29 + 2×2 = 94, so 3 cells. Down: 5 + 2×29 + 4 = 67, so 2 rows.
  EXPECT_EQ(Viewer.Counted, (SheetCount{3, 2}));
  EXPECT_TRUE(system.messages.empty());
}

// The parameter is the strip view's zoom.
class PickAtZoom : public SheetProgram, public ::testing::WithParamInterface<int> {};

TEST_P(PickAtZoom, AClickOnACellShowsItAtOnceWhileStopped) {
  // Set before the clicks, so ClickCell scales its point with it.
  MainForm->Image->SetZoom(GetParam());
  ClickCell(2, 1);
  EXPECT_TRUE(ShowsSheetCell(2, 1));
  // FrameIndex counts within the row, so column 2 is frame 2.
  EXPECT_EQ(Viewer.FrameIndex, 2);
  EXPECT_EQ(Viewer.Layout.Row, 1);
  ClickCell(0, 0);
  EXPECT_TRUE(ShowsSheetCell(0, 0));
  // Timer_Game stays disabled after picks.
  EXPECT_FALSE(MainForm->Timer_Game.Enabled()) << "a pick starts nothing";

  // In the top margin, in a gap across and in a gap down: nothing changes.
  const int zoom = GetParam();
  // (40, 2) lies above the top of 5. (32, 20) lies between the first cell's end at 32 and the next
  // start at 34. (40, 36) lies between row 0's end at 34 and row 1's start at 38.
  for (const QPoint pixel : {QPoint(40, 2), QPoint(32, 20), QPoint(40, 36)}) {
    // Scales the sheet pixel by the zoom, then moves half a zoom to land mid-pixel: at zoom 3,
    // (40, 2) becomes (121, 7).
    QTest::mouseClick(MainForm->Image, Qt::LeftButton, Qt::NoModifier, pixel * zoom + QPoint(zoom / 2, zoom / 2));
    EXPECT_TRUE(ShowsSheetCell(0, 0)) << pixel.x() << "," << pixel.y();
    EXPECT_EQ(Viewer.Layout.Row, 0);
  }
}

// Names the cases Times1 and Times3.
INSTANTIATE_TEST_SUITE_P(Sheet, PickAtZoom, ::testing::Values(1, 3),
                         [](const auto& info) { return "Times" + std::to_string(info.param); });

TEST_F(Sheet, AClickWhilePlayingIsDrawnByTheNextTickAndThatRowPlaysOn) {
  StartPlaying();
  DeliverTick();
  ASSERT_TRUE(ShowsSheetCell(0, 0));
  ClickCell(1, 1);
  EXPECT_TRUE(ShowsSheetCell(0, 0)) << "nothing drawn at the click itself";
  // The first tick after the click shows the clicked cell. The following ticks walk row 1,
  // wrapping from column 2 back to 0.
  for (const int column : {1, 2, 0, 1}) {
    DeliverTick();
    EXPECT_TRUE(ShowsSheetCell(column, 1));
  }
}

using StartedSheetless = StartedProgram;

// Only started, with no sheet cut and no size applied: the click changes neither the frame index
// nor the empty drawing area.
TEST_F(StartedSheetless, NoClickPicksBeforeASizeIsApplied) {
  QTest::mouseClick(MainForm->Image, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  EXPECT_EQ(Viewer.FrameIndex, 0);
  EXPECT_TRUE(DrawingAreaIsEmpty());
}

// Steps go through the 3 cells of row 1, picked first with the click.
TEST_F(Sheet, TheWheelAndPageDownAndPageUpStepWhileStopped) {
  ClickCell(0, 1);
  Wheel(*MainForm->GameBox, -120, Qt::NoModifier);  // towards the user: the next cell
  EXPECT_TRUE(ShowsSheetCell(1, 1));
  QTest::keyClick(MainForm, Qt::Key_PageDown);
  EXPECT_TRUE(ShowsSheetCell(2, 1));
  QTest::keyClick(MainForm, Qt::Key_PageDown);
  EXPECT_TRUE(ShowsSheetCell(0, 1)) << "wrapping at the end";
  QTest::keyClick(MainForm, Qt::Key_PageUp);
  EXPECT_TRUE(ShowsSheetCell(2, 1)) << "and at the start";
  Wheel(*MainForm->GameBox, 240, Qt::NoModifier);  // two notches away: two back
  EXPECT_TRUE(ShowsSheetCell(0, 1));
  Wheel(*MainForm->GameBox, -60, Qt::NoModifier);  // half a notch: not yet
  EXPECT_TRUE(ShowsSheetCell(0, 1));
  // The two half-notches add up to 120, one notch, and only then step.
  Wheel(*MainForm->GameBox, -60, Qt::NoModifier);
  EXPECT_TRUE(ShowsSheetCell(1, 1));
  Wheel(*MainForm->GameBox, 120, Qt::ControlModifier);
  EXPECT_EQ(MainForm->GameBox->Zoom(), 2) << "Ctrl + the wheel still zooms";
  // Zooming leaves the frame at column 1.
  EXPECT_EQ(Viewer.FrameIndex, 1);
}

TEST_F(Sheet, TheStepKeysActInANumberFieldWithoutTypingOrBeeping) {
  ClickCell(0, 0);
  QLineEdit& field = *MainForm->Edit1;
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_PageDown);
  EXPECT_TRUE(ShowsSheetCell(1, 0));
  // The field still reads 30, so PageDown typed nothing into it.
  EXPECT_EQ(field.text(), "30");
  EXPECT_EQ(system.beeps, 0);
}

TEST_F(Sheet, StepsDoNothingWhilePlaying) {
  StartPlaying();
  DeliverTick();
  // The frame after one tick. Neither the keys nor the wheel below may move it while playing.
  const std::int32_t next = Viewer.FrameIndex;
  QTest::keyClick(MainForm, Qt::Key_PageDown);
  QTest::keyClick(MainForm, Qt::Key_PageUp);
  Wheel(*MainForm->GameBox, -120, Qt::NoModifier);
  EXPECT_EQ(Viewer.FrameIndex, next);
  EXPECT_TRUE(ShowsSheetCell(0, 0));
}

TEST_F(Sheet, TheStripViewsMenuOffersTheSheetAfterTheZoomFactors) {
  // The empty caption stands for the separator between the zoom factors and the sheet items.
  const QStringList expected{"1×", "2×", "3×", "4×", "5×", "6×", "7×", "8×", "",
                             "Разметка листа…", "Все строки подряд", "Сетка кадров", "Фон", "Вставить"};
  ContextMenu(*MainForm->Image);
  EXPECT_EQ(system.menuItems, expected);
  // Only the current zoom is checked.
  EXPECT_EQ(system.menuChecked, QStringList{"1×"});

  system.menuChoice = {"Все строки подряд"};
  ContextMenu(*MainForm->Image);
  // All rows together make 3 × 2 = 6 cells.
  EXPECT_EQ(MainForm->Lkol->text(), "6");
  system.menuChoice = {"Сетка кадров"};
  ContextMenu(*MainForm->Image);
  // With no choice, this third menu only records its items and is dismissed. That is how the ticks
  // are read.
  system.menuChoice.clear();
  ContextMenu(*MainForm->Image);
  EXPECT_EQ(system.menuChecked, (QStringList{"1×", "Все строки подряд", "Сетка кадров"}));
  EXPECT_TRUE(MainForm->Grid().Shown());

  // The drawing area's own menu lacks all three sheet items.
  ContextMenu(*MainForm->GameBox);
  for (const char* item : {"Разметка листа…", "Все строки подряд", "Сетка кадров"})
    EXPECT_FALSE(system.menuItems.contains(item)) << item << " is the strip view's alone";
}

TEST_F(Sheet, AllRowsPlayInReadingOrder) {
  system.menuChoice = {"Все строки подряд"};
  ContextMenu(*MainForm->Image);
  StartPlaying();
  // Row 0, then row 1, then back to the first cell: a wrap over the whole sheet.
  for (const QPoint cell : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1),
                            QPoint(0, 0)}) {
    DeliverTick();
    EXPECT_TRUE(ShowsSheetCell(cell.x(), cell.y()));
  }
  system.menuChoice = {"Все строки подряд"};  // off again: the first row only, from its start
  ContextMenu(*MainForm->Image);
  // Back to one row of 3.
  EXPECT_EQ(MainForm->Lkol->text(), "3");
  for (const int column : {0, 1, 2, 0}) {
    DeliverTick();
    EXPECT_TRUE(ShowsSheetCell(column, 0));
  }
}

TEST_F(Sheet, TheLayoutWindowIsShownModallyCentredOnTheMainWindowWithTheLayoutInItsFields) {
  // Moved to a set place, so the centring is checked against a known frame.
  MainForm->move(120, 80);
  WithTheLayoutWindow(system, [](QDialog& window) {
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
    EXPECT_EQ(window.pos(), CentredPosition(MainForm->frameGeometry(), window.frameGeometry().size()));
    const TFSheetLayout& layout = MainForm->SheetLayoutWindow();
    EXPECT_EQ(layout.EMarginLeft->text(), "3");
    EXPECT_EQ(layout.EMarginTop->text(), "5");
    EXPECT_EQ(layout.EGapX->text(), "2");
    EXPECT_EQ(layout.EGapY->text(), "4");
    EXPECT_EQ(window.windowTitle(), "Разметка листа");
  });
  // Equal minimum and maximum sizes mean the window cannot be resized. This is checked after it
  // has closed.
  EXPECT_EQ(MainForm->SheetLayoutWindow().minimumSize(), MainForm->SheetLayoutWindow().maximumSize()) << "a fixed size";
}

TEST_F(Sheet, TheLayoutWindowsFieldsTakeDigitsOnly) {
  WithTheLayoutWindow(system, [&](QDialog&) {
    QLineEdit& field = *MainForm->SheetLayoutWindow().EGapX;
    field.setFocus();
    field.selectAll();
    // The 'a' is refused with a beep, and the digits around it are kept.
    QTest::keyClicks(&field, "1a7");
    EXPECT_EQ(field.text(), "17");
    EXPECT_EQ(system.beeps, 1);
    QTest::keyClick(&field, '.');  // empties the field, as in the main window's
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(system.beeps, 2);
  });
  // fill pressed nothing, so WithTheLayoutWindow closed the window, and the spacing stays as the
  // fixture set it.
  EXPECT_EQ(Viewer.Layout.Spacing, (SheetSpacing{3, 5, 2, 4})) << "closed without its ОК";
}

TEST_F(Sheet, TextThatIsNoNumberIsShownAndKeepsTheWindowOpenAndTheLayout) {
  // Set by hand, so that keeping the layout also keeps the frame index.
  Viewer.FrameIndex = 2;
  WithTheLayoutWindow(system, [&](QDialog& window) {
    // Only the gap across is not a number, and that alone refuses the whole entry.
    EnterSpacing(window, {"0", "0", "2x", "0"});
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].title, "Flipstrip");
    EXPECT_EQ(system.messages[0].text, "'2x' is not a valid integer value.");
  });
  EXPECT_EQ(Viewer.Layout.Spacing, (SheetSpacing{3, 5, 2, 4}));
  EXPECT_EQ(Viewer.FrameIndex, 2);
}

TEST_F(Sheet, ANewLayoutCountsAgainWithValuesBelowZeroAndEmptyFieldsAsZero) {
  Viewer.FrameIndex = 2;
  // Negative values and the empty field both come back as 0; the gap across stays 2.
  WithTheLayoutWindow(system, [](QDialog& window) { EnterSpacing(window, {"-3", "", "2", "-40"}); });
  EXPECT_EQ(Viewer.Layout.Spacing, (SheetSpacing{0, 0, 2, 0}));
  EXPECT_EQ(MainForm->SheetLayoutWindow().EMarginTop->text(), "0");
  // 94 wide, 31 apart: 3 cells; 67 high, 29 apart: 3 rows.
  EXPECT_EQ(Viewer.Counted, (SheetCount{3, 3}));
  // A recount puts the frame back at the first cell.
  EXPECT_EQ(Viewer.FrameIndex, 0);
  EXPECT_TRUE(system.messages.empty());
}

}  // namespace
}  // namespace flipstrip::testing
