// The drawing area and the strip view, each zoomed on its own: every pixel a Z × Z block of its own
// colour from the top-left corner, cut off at the edges; changed by Ctrl + wheel, by Ctrl + "+",
// "-" and "0" for the drawing area, and by a context menu on each.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include "engine/viewer_state.h"
#include "platform/pixel_zoom.h"
#include "platform/qt/image_widget.h"
#include "platform/qt/zoomable.h"
#include "platform/qt/picture_preview.h"
#include "platform/qt/system_actions.h"
#include "tests/gui/pixel_checks.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

using Zoom = PlayingProgram;

// The parameter is the zoom factor.
class DrawingAreaZoom : public Zoom, public ::testing::WithParamInterface<int> {};

TEST_P(DrawingAreaZoom, ShowsEachPixelOfTheFrameAsABlockFromTheTopLeft) {
  const int zoom = GetParam();
  MainForm->GameBox->SetZoom(zoom);
  DeliverTick();
  const QImage shown = DrawingArea();
  // The 29×29 frame fills 29·zoom pixels each way from the top-left; everything to its right is
  // background. At 8× the blocks cover 232×232 and the background starts at x = 232.
  EXPECT_TRUE(ShowsBlocksOf(shown, SampleCell(1), zoom, QRect(0, 0, 29 * zoom, 29 * zoom)));
  EXPECT_TRUE(AllPixelsAre(shown, QRect(29 * zoom, 0, shown.width() - 29 * zoom, shown.height()), Background()));
}

// Names the cases Times1, Times2 and Times8.
INSTANTIATE_TEST_SUITE_P(Factors, DrawingAreaZoom, ::testing::Values(1, 2, 8),
                         [](const auto& info) { return "Times" + std::to_string(info.param); });

TEST_F(Zoom, AFrameZoomedPastTheAreaIsCutOffAtItsRightAndBottom) {
  MainForm->EWidth->setText("58");  // two cells: 464 × 232 at 8×, wider than the area's 397
  MainForm->EHeight->setText("58");
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // stop
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // and start with the new size
  MainForm->GameBox->SetZoom(8);
  DeliverTick();
  // The expected frame is the top-left 58×58 of the sample strip, which is only 29 high, so its
  // rows 29 to 57 are set to black.
  const QImage frame = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32).copy(0, 0, 58, 58);
  QImage withBlackBelow = frame;
  for (int y = 29; y < 58; ++y)
    for (int x = 0; x < 58; ++x) withBlackBelow.setPixel(x, y, qRgb(0, 0, 0));  // below the strip
  // At 8× the 464×464 frame is cut to the area's 397×302: 49 whole blocks and 5 columns of the
  // next across, 37 whole rows and 6 of the next down.
  EXPECT_TRUE(ShowsBlocksOf(DrawingArea(), withBlackBelow, 8, QRect(0, 0, 397, 302)));
}

TEST_F(Zoom, ChangingTheZoomEmptiesTheAreaAndTheNextTickDrawsAtIt) {
  DeliverTick();
  ASSERT_FALSE(DrawingAreaIsEmpty());
  MainForm->GameBox->SetZoom(3);
  // SetZoom clears the area at once rather than waiting for the next tick.
  EXPECT_TRUE(DrawingAreaIsEmpty());
  DeliverTick();
  // The second tick shows cell 2; 87 is 29 × 3.
  EXPECT_TRUE(ShowsBlocksOf(DrawingArea(), SampleCell(2), 3, QRect(0, 0, 87, 87)));
}

TEST_F(Zoom, TheStripViewGrowsByTheSameRuleAndItsScrollBarsFollow) {
  const QImage sample = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32);
  for (const int zoom : {1, 2, 8}) {
    SCOPED_TRACE(zoom);
    MainForm->Image->SetZoom(zoom);
    QCoreApplication::processEvents();
    // The 524×29 strip times the factor: 4192×232 at 8×.
    EXPECT_EQ(MainForm->Image->size(), QSize(524, 29) * zoom);
    const QImage shown = MainForm->Image->grab(QRect(0, 0, 200, 29 * zoom)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ShowsBlocksOf(shown, sample, zoom, shown.rect()));
    EXPECT_TRUE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
    // Only at 8× is the strip, 232 high, taller than the view.
    EXPECT_EQ(MainForm->ScrollBox1->verticalScrollBar()->isVisible(), zoom == 8) << "232 high, in a lower view";
  }
  EXPECT_EQ(MainForm->GameBox->Zoom(), 1) << "each area has a zoom of its own";
}

// A repaint of part of the zoomed strip view, as scrolling or an uncovered window asks for, that
// begins inside a block: that block and every one after it show whole, in their own colours.
struct PartialRepaint {
  std::string name;
  int zoom;
  QRect area;  // in the zoomed view
  // Lets gtest print a case by its name.
  friend void PrintTo(const PartialRepaint& c, std::ostream* out) { *out << c.name; }
};

class StripViewRepaint : public Zoom, public ::testing::WithParamInterface<PartialRepaint> {};

TEST_P(StripViewRepaint, ShowsEveryPixelOfTheBlocksItTouches) {
  const PartialRepaint& c = GetParam();
  const QImage sample = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32);
  MainForm->Image->SetZoom(c.zoom);
  QCoreApplication::processEvents();
  const QImage shown = MainForm->Image->grab(c.area).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), c.area.size());
  // The last argument is where the grab starts in the zoomed view. Example: at 2× and x = 3 the
  // first column shown is the second column of pixel 1's block.
  EXPECT_TRUE(ShowsBlocksOf(shown, sample, c.zoom, shown.rect(), c.area.topLeft()));
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, StripViewRepaint,
    ::testing::Values(PartialRepaint{"FromInsideABlockAt2x", 2, QRect(3, 0, 60, 58)},
                      PartialRepaint{"FromTheLastColumnOfABlockAt3x", 3, QRect(302, 0, 90, 87)},
                      PartialRepaint{"FromInsideARowOfBlocksAt4x", 4, QRect(0, 9, 120, 60)},
                      PartialRepaint{"FromInsideBothWaysAt8x", 8, QRect(8 * 300 + 5, 8 * 10 + 3, 200, 100)}),
    CaseName());

TEST_F(Zoom, ANewStripTakesTheStripViewsZoom) {
  MainForm->Image->SetZoom(4);
  OpenThroughTheDialog(WriteStrip(50, 10));
  // A 50×10 strip at 4× is 200×40.
  EXPECT_EQ(MainForm->Image->size(), QSize(200, 40));
}

TEST_F(Zoom, CtrlAndTheWheelZoomEitherAreaAndTheWheelAloneDoesNot) {
  for (QWidget* area : {static_cast<QWidget*>(MainForm->GameBox), static_cast<QWidget*>(MainForm->Image)}) {
    SCOPED_TRACE(area->objectName().toStdString());
    // The two areas are read through their own Zoom getters, so the lambda picks the one under
    // test.
    const auto zoomOf = [area] {
      return area == MainForm->GameBox ? MainForm->GameBox->Zoom() : MainForm->Image->Zoom();
    };
    Wheel(*area, 120, Qt::ControlModifier);
    Wheel(*area, 240, Qt::ControlModifier);
    // 120 is one notch: 1, then 2, then two notches more give 4.
    EXPECT_EQ(zoomOf(), 4);
    Wheel(*area, -120, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 3);
    Wheel(*area, 120, Qt::NoModifier);
    EXPECT_EQ(zoomOf(), 3);
    Wheel(*area, 60, Qt::ControlModifier);  // half a notch, twice, is a notch
    Wheel(*area, 60, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 4);
    // Twenty notches are held at the maximum.
    Wheel(*area, 120 * 20, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 8) << "no more than 8×";
  }
}

TEST_F(Zoom, CtrlPlusMinusAndZeroZoomTheDrawingAreaWhereverTheFocusIs) {
  QTest::keyClick(MainForm, Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(MainForm, Qt::Key_Equal, Qt::ControlModifier);  // "+" without Shift
  // Plus and Equal each add one: 1 becomes 3.
  EXPECT_EQ(MainForm->GameBox->Zoom(), 3);
  QTest::keyClick(MainForm, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(MainForm->GameBox->Zoom(), 2);

  // In a number field the keys zoom too; the digit filter never sees them as typed characters.
  QLineEdit& field = *MainForm->EWidth;
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(MainForm->GameBox->Zoom(), 1);
  // The field keeps its text and no beep is recorded, so the digit filter rejected nothing.
  EXPECT_EQ(field.text(), "29");
  EXPECT_EQ(system.beeps, 0);
  EXPECT_EQ(MainForm->Image->Zoom(), 1) << "the keys leave the strip view alone";
}

TEST_F(Zoom, EachAreasContextMenuListsTheFactorsWithTheCurrentOneChecked) {
  const QStringList factors{"1×", "2×", "3×", "4×", "5×", "6×", "7×", "8×"};
  // The recording system answers the shown menu with this path of item texts.
  system.menuChoice = {"4×"};
  ContextMenu(*MainForm->GameBox);
  EXPECT_EQ(system.menuItems.mid(0, factors.size()), factors) << "the factors first, the window's items after";
  // The checked item is recorded as the menu is shown, before 4× is chosen.
  EXPECT_EQ(system.menuChecked, QStringList{"1×"});
  EXPECT_EQ(MainForm->GameBox->Zoom(), 4);

  system.menuChoice = {"6×"};
  ContextMenu(*MainForm->Image);
  // The strip view's own zoom was still 1, whatever the drawing area's.
  EXPECT_EQ(system.menuChecked, QStringList{"1×"});
  EXPECT_EQ(MainForm->Image->Zoom(), 6);

  system.menuChoice.clear();  // dismissed
  ContextMenu(*MainForm->GameBox);
  // A dismissed menu changes nothing; it showed the 4× chosen before.
  EXPECT_EQ(system.menuChecked, QStringList{"4×"});
  EXPECT_EQ(MainForm->GameBox->Zoom(), 4);
}

// An area's own actions, as its window adds them, follow the factors in its menu, whatever they do.
TEST(AreaMenu, OffersTheAreasOwnActionsAfterTheFactorsAndTriggersThemInSubmenusToo) {
  RecordingSystem system;
  // Installs the recording system, so the menus that ContextMenu raises are recorded and answered;
  // it is uninstalled at the end.
  SetSystemActions(&system);
  ImageWidget area;
  QAction plain("Обычная");
  QAction checkable("С галочкой");
  checkable.setCheckable(true);
  QMenu submenu("Фон");
  QAction* inSubmenu = submenu.addAction("Чёрный");
  area.addActions({&plain, &checkable, submenu.menuAction()});
  int plainTriggered = 0, inSubmenuTriggered = 0;
  QObject::connect(&plain, &QAction::triggered, [&] { ++plainTriggered; });
  QObject::connect(inSubmenu, &QAction::triggered, [&] { ++inSubmenuTriggered; });

  system.menuChoice = {"С галочкой"};
  ContextMenu(area);
  EXPECT_EQ(system.menuItems,
            (QStringList{"1×", "2×", "3×", "4×", "5×", "6×", "7×", "8×", "", "Обычная", "С галочкой", "Фон"}));
  EXPECT_TRUE(checkable.isChecked());
  system.menuChoice = {"Обычная"};
  ContextMenu(area);
  EXPECT_EQ(plainTriggered, 1);
  // Both the current factor and the checked action are recorded as checked.
  EXPECT_EQ(system.menuChecked, (QStringList{"1×", "С галочкой"}));
  system.menuChoice = {"Фон", "Чёрный"};
  ContextMenu(area);
  EXPECT_EQ(inSubmenuTriggered, 1);
  system.menuChoice = {"Фон", "Белый"};  // leads nowhere: dismissed
  ContextMenu(area);
  system.menuChoice = {"3×"};
  ContextMenu(area);
  EXPECT_EQ(area.Zoom(), 3);
  // The dismissed submenu path and the zoom choice triggered neither action.
  EXPECT_EQ(plainTriggered + inSubmenuTriggered, 2);
  EXPECT_TRUE(checkable.isChecked());
  SetSystemActions(nullptr);
}

using ScaleFactor = PlayingProgram;

// At every desktop scale and zoom factor each strip pixel is the same whole number of device
// pixels: the factor times the scale rounded (1.25: 1, 1.5 and 2: 2), in both areas.
TEST_F(ScaleFactor, EveryPixelIsTheSameWholeNumberOfDevicePixelsAtEveryZoom) {
  ASSERT_DOUBLE_EQ(MainForm->devicePixelRatioF(), RequestedScale());
  // The scale rounded, at least 1: 1.25 gives 1, and 1.5 gives 2, since lround rounds halves away
  // from zero.
  const int whole = std::max(1, int(std::lround(RequestedScale())));
  const QImage sample = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32);
  for (int zoom = kMinZoom; zoom <= kMaxZoom; ++zoom) {
    SCOPED_TRACE(zoom);
    const int block = zoom * whole;
    // Example: zoom 3 at scale 1.5 gives blocks of 6 device pixels.
    EXPECT_EQ(DevicePixelsPerPixel(zoom, MainForm->devicePixelRatioF()), block);
    MainForm->GameBox->SetZoom(zoom);
    DeliverTick();
    const QPixmap area = MainForm->GameBox->grab();
    ASSERT_DOUBLE_EQ(area.devicePixelRatio(), RequestedScale()) << "grabbed at the device's own pixels";
    // CellRect.Left / 29 is the index of the cell now drawn.
    EXPECT_TRUE(ShowsWholeBlocks(area, SampleCell(Viewer.CellRect.Left / 29), block));

    MainForm->Image->SetZoom(zoom);
    QCoreApplication::processEvents();
    // In logical pixels, rounded up: at zoom 1 and scale 1.25, 524 / 1.25 = 419.2 gives 420.
    EXPECT_EQ(MainForm->Image->width(), int(std::ceil(524.0 * block / RequestedScale())))
        << "the strip view holds its blocks, no more";
    EXPECT_TRUE(ShowsWholeBlocks(MainForm->Image->grab(QRect(0, 0, 120, int(29 * block / RequestedScale()))), sample, block));
  }
  // A click lands on the pixel whose block it hits.
  MainForm->Image->SetZoom(3);
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  QSignalSpy clicks(MainForm->Image, &ImageWidget::PixelClicked);
  // Example: whole 2 at scale 1.5 gives ceil(31 / 1.5) = 21 logical, which is 31.5 device pixels
  // and falls in pixel 5's block from 30 to 36.
  const QPoint at(int(std::ceil((5 * 3 * whole + 1) / RequestedScale())), 1);  // within pixel 5's block
  QTest::mouseClick(MainForm->Image, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 5);
}

TEST_F(ScaleFactor, TheDialogsPreviewShowsAPictureAtItsOwnSizeUnblended) {
  const QString path = folder.filePath("cell.bmp");
  ASSERT_TRUE(SampleCell(4).save(path, "BMP"));
  PicturePreview preview;
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  preview.ShowFile(path);
  // The preview loads the file while the event loop runs; up to 30 s are allowed for Busy to
  // clear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.Busy(); }, 30000));
  // PictureBox gives a const reference, and grab is not const.
  PixelPicture& box = const_cast<PixelPicture&>(preview.PictureBox());
  ASSERT_EQ(box.pictureRect().size(), QSize(29, 29));
  // Each pixel of the 29×29 cell must show in its own colour, not blended with its neighbours.
  EXPECT_TRUE(ShowsUnblendedBlocks(box.grab(box.pictureRect()), SampleCell(4)));
}

}  // namespace
}  // namespace flipstrip::testing
