/*
 * Builds the grid-sheet fixture and its helpers. SheetPicture paints each cell pixel with a colour
 * worked out from its column, row and offset, over a spacing fill. SheetCell and SheetCellAt find
 * cells through the same kLefts and kTops tables. The constructor writes the picture as a BMP,
 * opens it through the dialog, then cuts it: the layout window takes the margins and gaps, and the
 * main window's BitBtn1 applies the size. WithTheLayoutWindow queues its work on a zero timer
 * before it opens the menu, because the menu command returns only once the window has closed.
 */
#include "tests/gui/sheet_program.h"

#include <QDialog>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "forms/USheetLayout.h"

namespace flipstrip::testing {

QImage SheetPicture() {
  QImage picture(sheet::kWidth, sheet::kHeight, QImage::Format_RGB32);
  picture.fill(sheet::kSpacing);
  // Cell (2, 1) at its top-left pixel gets red 20+140=160, green 20+100=120 and blue 60+80+50=190.
  // Blue is at least 60, so no cell pixel matches the spacing's blue of 0. The largest values, 188
  // red and 148 green, stay below 256.
  for (int row = 0; row < sheet::kRows; ++row)
    for (int column = 0; column < sheet::kColumns; ++column)
      for (int y = 0; y < sheet::kSide; ++y)
        for (int x = 0; x < sheet::kSide; ++x)
          picture.setPixel(sheet::kLefts[column] + x, sheet::kTops[row] + y,
                           qRgb(20 + 70 * column + x, 20 + 100 * row + y, 60 + 40 * column + 50 * row));
  return picture;
}

QImage SheetCell(int column, int row) {
  return SheetPicture().copy(sheet::kLefts[column], sheet::kTops[row], sheet::kSide, sheet::kSide);
}

// Every coordinate scales with the zoom. Cell (2, 1) at zoom 3 is (195, 114) with a side of 87,
// and its centre is (238, 157).
QRect SheetCellAt(int column, int row, int zoom) {
  return QRect(sheet::kLefts[column] * zoom, sheet::kTops[row] * zoom, sheet::kSide * zoom, sheet::kSide * zoom);
}

QString WriteSheet(const QTemporaryDir& folder) {
  const QString path = folder.filePath("sheet.bmp");
  EXPECT_TRUE(SheetPicture().save(path, "BMP"));
  return path;
}

void WithTheLayoutWindow(RecordingSystem& system, const std::function<void(QDialog&)>& fill) {
  bool filled = false;
  // The single shot fires once the window's own event loop runs, which is while ContextMenu below
  // is still inside the menu command. That is why filled can be a local captured by reference.
  QTimer::singleShot(0, [&] {
    QDialog& window = MainForm->SheetLayoutWindow();
    EXPECT_TRUE(window.isVisible());
    fill(window);
    filled = true;
    // Closes the window when fill neither pressed its ОК nor closed it. This lets the command
    // return.
    if (window.isVisible()) window.close();
  });
  system.menuChoice = {"Разметка листа…"};
  ContextMenu(*MainForm->Image);
  // Cleared so that later context menus in the test dismiss themselves instead of opening the
  // window again.
  system.menuChoice.clear();
  EXPECT_TRUE(filled) << "the command returns only once the window is closed";
  // A window manager gives the main window the keyboard back; the offscreen platform leaves it with
  // the hidden window, whose owner therefore counts as active already.
  MainForm->windowHandle()->requestActivate();
  // The main window has to hold the keyboard again before the test sends it keys such as PageDown.
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == MainForm; }));
}

void EnterSpacing(QDialog& window, const QStringList& texts) {
  TFSheetLayout& layout = static_cast<TFSheetLayout&>(window);
  QLineEdit* const fields[] = {layout.EMarginLeft, layout.EMarginTop, layout.EGapX, layout.EGapY};
  // Pasting gets past the fields' digit filter, so texts such as "-3" or "2x" reach the window's
  // ОК unchanged.
  for (int i = 0; i < 4; ++i) Paste(*fields[i], texts[i]);
  QTest::mouseClick(layout.BitBtn1, Qt::LeftButton);
}

void CutTheSheet(RecordingSystem& system) {
  WithTheLayoutWindow(system, [](QDialog& window) { EnterSpacing(window, sheet::kSpacingTexts); });
  // The spacing alone does not cut the sheet. Pressing the main window's BitBtn1 applies the size,
  // and with it the count of one row of 3.
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
}

SheetProgram::SheetProgram() {
  // folder and system come from the base fixture. The sheet has to be open before CutTheSheet can
  // lay it out.
  OpenThroughTheDialog(WriteSheet(folder));
  CutTheSheet(system);
}

void SheetProgram::StartPlaying() {
  // A pause of a million leaves the timer firing no tick of its own during a test, so every frame
  // comes from DeliverTick.
  MainForm->Edit1->setText("1000000");
  QTest::mouseClick(MainForm->BitBtn3, Qt::LeftButton);
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
}

void SheetProgram::ClickCell(int column, int row) {
  // Reads the current zoom at the time of the click, so a test that changes the zoom first still
  // hits the cell's centre.
  QTest::mouseClick(MainForm->Image, Qt::LeftButton, Qt::NoModifier,
                    SheetCellAt(column, row, MainForm->Image->Zoom()).center());
}

}  // namespace flipstrip::testing
