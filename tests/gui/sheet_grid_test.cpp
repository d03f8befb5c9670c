// The grid over the strip view: a line along every cell's edges and the shown cell outlined in a
// second colour, over the picture and never in it, following playback by repainting only the two
// cells whose outline changed; crisp at every zoom and desktop scale.
#include <QLineEdit>
#include <cmath>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <string>
#include <utility>
#include <vector>

#include "app/sheet_grid.h"
#include "engine/viewer_state.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/zoomable.h"
#include "tests/gui/pixel_checks.h"
#include "tests/gui/sheet_program.h"

namespace flipstrip::testing {
namespace {

constexpr QRgb kLine = SheetGrid::kLineColour;
constexpr QRgb kShown = SheetGrid::kShownCellColour;
const QPoint kNoCell(-1, -1);

// Whether every pixel of the strip view inside area shows the grid at a zoom: the one-pixel frame
// just inside every cell in the line colour, the outlined cell's in the shown cell's, and the
// picture's blocks everywhere else, margins and gaps included.
::testing::AssertionResult ShowsTheGrid(const QImage& shown, const QRect& area, int zoom, QPoint outlined) {
  const QImage picture = SheetPicture();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb expected = picture.pixel(x / zoom, y / zoom);
      for (int row = 0; row < sheet::kRows; ++row)
        for (int column = 0; column < sheet::kColumns; ++column) {
          const QRect cell = SheetCellAt(column, row, zoom);
          const bool onFrame = cell.contains(x, y) && (x == cell.left() || x == cell.right() ||
                                                       y == cell.top() || y == cell.bottom());
          if (onFrame) expected = QPoint(column, row) == outlined ? kShown : kLine;
        }
      if (shown.pixel(x, y) != expected)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is #" << Hex(shown.pixel(x, y))
                                             << ", expected #" << Hex(expected);
    }
  return ::testing::AssertionSuccess();
}

// What the strip view shows on the screen now: the window's last picture, as its repaints left it.
QImage OnScreen(QRect& visible) {
  const int zoom = MainForm->Image->Zoom();
  visible = MainForm->Image->visibleRegion().boundingRect() & QRect(0, 0, sheet::kWidth * zoom, sheet::kHeight * zoom);
  const QPoint at = MainForm->Image->mapTo(MainForm, QPoint(0, 0));
  const QImage window = MainForm->screen()->grabWindow(MainForm->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  return window.copy(QRect(at, MainForm->Image->size()));
}

void ToggleTheGridWithCtrlG() { QTest::keyClick(MainForm, Qt::Key_G, Qt::ControlModifier); }

using Sheet = SheetProgram;

class GridAtZoom : public SheetProgram, public ::testing::WithParamInterface<int> {};

TEST_P(GridAtZoom, LinesEveryCellAndOutlinesTheShownOneTickByTick) {
  const int zoom = GetParam();
  MainForm->Image->SetZoom(zoom);
  ToggleTheGridWithCtrlG();
  EXPECT_TRUE(MainForm->N10->isChecked());
  const QRect sheetArea(0, 0, sheet::kWidth * zoom, sheet::kHeight * zoom);
  EXPECT_TRUE(ShowsTheGrid(StripView(), sheetArea, zoom, kNoCell)) << "no cell shown yet";

  StartPlaying();
  for (const int column : {0, 1, 2, 0}) {
    DeliverTick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ShowsTheGrid(StripView(), sheetArea, zoom, QPoint(column, 0))) << "cell " << column;
    // And on the screen, as the tick's repaint of the two cells alone leaves it.
    QRect visible;
    const QImage screen = OnScreen(visible);
    EXPECT_TRUE(ShowsTheGrid(screen, visible, zoom, QPoint(column, 0))) << "cell " << column << " on the screen";
  }

  ToggleTheGridWithCtrlG();
  EXPECT_TRUE(ShowsBlocksOf(StripView(), SheetPicture(), zoom, sheetArea)) << "the grid off again";
  EXPECT_EQ(ImageView(Viewer.StripBitmap), SheetPicture()) << "never drawn into the strip";
}

INSTANTIATE_TEST_SUITE_P(Sheet, GridAtZoom, ::testing::Values(1, 3),
                         [](const auto& info) { return "Times" + std::to_string(info.param); });

// Records the parts of a widget that are repainted.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
  ~PaintRecorder() override { widget_.removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion painted;

 private:
  QWidget& widget_;
};

TEST_F(Sheet, ATickRepaintsOnlyTheTwoCellsWhoseOutlineChanged) {
  StartPlaying();
  DeliverTick();
  QCoreApplication::processEvents();
  {
    PaintRecorder recorder(*MainForm->Image);
    DeliverTick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.isEmpty()) << "the grid is off: the strip view is left alone";
  }
  ToggleTheGridWithCtrlG();
  QCoreApplication::processEvents();
  for (const auto& [from, to] : {std::pair{1, 2}, std::pair{2, 0}}) {
    PaintRecorder recorder(*MainForm->Image);
    DeliverTick();
    QCoreApplication::processEvents();
    const QRegion twoCells = QRegion(SheetCellAt(from, 0, 1)) + SheetCellAt(to, 0, 1);
    const QRegion withTheirEdges =
        QRegion(SheetCellAt(from, 0, 1).adjusted(-1, -1, 1, 1)) + SheetCellAt(to, 0, 1).adjusted(-1, -1, 1, 1);
    EXPECT_TRUE((recorder.painted - withTheirEdges).isEmpty()) << from << " to " << to << ": more than the two cells";
    EXPECT_TRUE((twoCells - recorder.painted).isEmpty()) << from << " to " << to << ": not all of both cells";
  }
}

TEST_F(Sheet, CtrlGSwitchesTheGridFromANumberFieldWithoutTypingOrBeeping) {
  QLineEdit& field = *MainForm->EWidth;
  field.setFocus();
  ToggleTheGridWithCtrlG();
  EXPECT_TRUE(MainForm->Grid().Shown());
  EXPECT_TRUE(MainForm->N10->isChecked());
  EXPECT_EQ(field.text(), "29");
  EXPECT_EQ(system.beeps, 0);
  ToggleTheGridWithCtrlG();
  EXPECT_FALSE(MainForm->Grid().Shown());
}

TEST_F(Sheet, ALayoutChangeRedrawsTheGridWhereTheCellsNowStand) {
  ToggleTheGridWithCtrlG();
  WithTheLayoutWindow(system, [](QDialog& window) { EnterSpacing(window, {"0", "0", "0", "0"}); });
  QCoreApplication::processEvents();
  QRect visible;
  const QImage screen = OnScreen(visible);
  // Cells of 29 from the corner now: the first one's left edge at 0, the second's at 29.
  EXPECT_EQ(screen.pixel(0, 10), kLine);
  EXPECT_EQ(screen.pixel(29, 10), kLine);
  EXPECT_NE(screen.pixel(3, 10), kLine) << "the old first cell's edge is gone";
}

// Along a line of device pixels: the runs of a colour, as their lengths.
std::vector<int> RunsOf(const QImage& device, QRgb colour, QPoint from, QPoint step, int count) {
  std::vector<int> runs;
  int length = 0;
  for (int i = 0; i <= count; ++i) {
    const QPoint at = from + step * i;
    if (i < count && device.pixel(at) == colour) {
      ++length;
    } else if (length > 0) {
      runs.push_back(length);
      length = 0;
    }
  }
  return runs;
}

using ScaleFactor = PlayingProgram;

TEST_F(ScaleFactor, TheGridStandsOnWholeDevicePixelsOverAnUnblendedPicture) {
  ASSERT_DOUBLE_EQ(MainForm->devicePixelRatioF(), RequestedScale());
  OpenThroughTheDialog(WriteSheet(folder));
  CutTheSheet(system);
  ToggleTheGridWithCtrlG();
  for (const int zoom : {1, 3}) {
    SCOPED_TRACE(zoom);
    MainForm->Image->SetZoom(zoom);
    const QPixmap grabbed = MainForm->Image->grab();
    const int f = DevicePixelsPerPixel(zoom, grabbed.devicePixelRatio());
    EXPECT_TRUE(ShowsWholeBlocks(grabbed, SheetPicture(), f, {kLine}));

    // Through the middle of the first row, and of the first column: one line a device pixel wide
    // at each edge of each cell crossed.
    const QImage device = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const int middleOfRow = int((sheet::kTops[0] + 14.5) * f);
    const int middleOfColumn = int((sheet::kLefts[0] + 14.5) * f);
    EXPECT_EQ(RunsOf(device, kLine, QPoint(0, middleOfRow), QPoint(1, 0), device.width()), std::vector<int>(6, 1));
    EXPECT_EQ(RunsOf(device, kLine, QPoint(middleOfColumn, 0), QPoint(0, 1), device.height()), std::vector<int>(4, 1));
  }
}

// On a scaled desktop a frame's device pixel may straddle a block's edge: what a tick repaints takes
// in every pixel that shares a device pixel with an edge of either cell, at 1× (cells repainted
// whole) and at 3× (large cells repainted by their edges).
TEST_F(ScaleFactor, ATickRepaintsBothSidesOfEveryEdgeOfBothCells) {
  OpenThroughTheDialog(WriteSheet(folder));
  CutTheSheet(system);
  ToggleTheGridWithCtrlG();
  MainForm->Edit1->setText("1000000");  // only the test's own ticks
  QTest::mouseClick(MainForm->BitBtn3, Qt::LeftButton);
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  for (const int zoom : {1, 3}) {
    SCOPED_TRACE(zoom);
    MainForm->Image->SetZoom(zoom);
    DeliverTick();
    QCoreApplication::processEvents();
    for (int tick = 0; tick < 3; ++tick) {
      const TRect before = Viewer.CellRect;
      PaintRecorder recorder(*MainForm->Image);
      DeliverTick();
      QCoreApplication::processEvents();
      const int block = DevicePixelsPerPixel(zoom, RequestedScale());
      for (const TRect& outlined : {before, Viewer.CellRect}) {
        const QRect cell(outlined.Left * block, outlined.Top * block, sheet::kSide * block, sheet::kSide * block);
        const QRect edges[] = {QRect(cell.left(), cell.top(), 1, cell.height()),
                               QRect(cell.right(), cell.top(), 1, cell.height()),
                               QRect(cell.left(), cell.top(), cell.width(), 1),
                               QRect(cell.left(), cell.bottom(), cell.width(), 1)};
        for (const QRect& edge : edges)
          EXPECT_TRUE((QRegion(LogicalCovering(edge, RequestedScale())) - recorder.painted).isEmpty())
              << "an edge of the cell at " << outlined.Left << "," << outlined.Top << " not repainted";
      }
    }
  }
}

}  // namespace
}  // namespace flipstrip::testing
