#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "tests/gui/playing_program.h"

class QDialog;

namespace flipstrip::testing {

// The grid sheet the sheet tests open: 3 columns and 2 rows of 29 × 29 cells, a margin of 3 at the
// left and 5 at the top, gaps of 2 across and 4 down, 94 × 67 in all. Every pixel of a cell has a
// colour of its own, and no cell shares one with another or with the spacing.
namespace sheet {
inline constexpr int kSide = 29;
inline constexpr int kColumns = 3;
inline constexpr int kRows = 2;
inline constexpr int kLefts[kColumns] = {3, 34, 65};
inline constexpr int kTops[kRows] = {5, 38};
inline constexpr int kWidth = 94;
inline constexpr int kHeight = 67;
inline constexpr QRgb kSpacing = qRgb(250, 250, 0);
// The texts for "Разметка листа…": margin left, margin top, gap across, gap down.
inline const QStringList kSpacingTexts{"3", "5", "2", "4"};
}  // namespace sheet

// The sheet's picture, and one of its cells.
QImage SheetPicture();
QImage SheetCell(int column, int row);
// Where a cell stands in the strip view at a zoom.
QRect SheetCellAt(int column, int row, int zoom);
// Writes the sheet as a BMP into folder.
QString WriteSheet(const QTemporaryDir& folder);

// Chooses "Разметка листа…" in the strip view's menu and runs fill on the window while it is up;
// returns once the window has closed, whether fill closed it or not (then by its close box).
void WithTheLayoutWindow(RecordingSystem& system, const std::function<void(QDialog&)>& fill);
// Types texts into the layout window's four fields, pasting them past the digit filter, and
// presses its "ОК".
void EnterSpacing(QDialog& window, const QStringList& texts);

// Cuts the opened sheet with its margins and gaps through the layout window and applies its size
// with the size fields' "ОК": one row, 3 cells.
void CutTheSheet(RecordingSystem& system);

// The program with the grid sheet opened, stopped, and cut.
class SheetProgram : public PlayingProgram {
 protected:
  SheetProgram();
  // Clicks the middle of a cell of the strip view at its zoom.
  void ClickCell(int column, int row);
  // Starts playback with a pause so long that only the test's own ticks come, however slowly it
  // reads pixels between them.
  void StartPlaying();
};

}  // namespace flipstrip::testing
