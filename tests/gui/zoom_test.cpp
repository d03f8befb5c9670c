// The drawing area and the strip view, each zoomed on its own: every pixel a Z × Z block of its own
// colour from the top-left corner, cut off at the edges; changed by Ctrl + wheel, by Ctrl + "+",
// "-" and "0" for the drawing area, and by a context menu on each.
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QPixmap>
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "platform/qt/picture_preview.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

std::string Hex(QRgb colour) { return QString::number(colour & 0xFFFFFF, 16).rightJustified(6, '0').toStdString(); }

// Whether every pixel of image inside area is pixel (x / zoom, y / zoom) of picture, where (x, y) is
// the pixel's place in the zoomed view, whose point at is image's top-left corner.
::testing::AssertionResult ShowsBlocksOf(const QImage& image, const QImage& picture, int zoom, const QRect& area,
                                         const QPoint& at = {}) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb expected = picture.pixel((at.x() + x) / zoom, (at.y() + y) / zoom);
      if (image.pixel(x, y) != expected)
        return ::testing::AssertionFailure() << "pixel (" << at.x() + x << ", " << at.y() + y << ") is #"
                                             << Hex(image.pixel(x, y)) << ", expected #" << Hex(expected);
    }
  return ::testing::AssertionSuccess();
}

void Wheel(QWidget& over, int angle, Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(QPointF(5, 5), over.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&over, &event);
}

void ContextMenu(QWidget& over) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), over.mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(&over, &event);
}

using Zoom = PlayingProgram;

class DrawingAreaZoom : public Zoom, public ::testing::WithParamInterface<int> {};

TEST_P(DrawingAreaZoom, ShowsEachPixelOfTheFrameAsABlockFromTheTopLeft) {
  const int zoom = GetParam();
  MainForm->GameBox->SetZoom(zoom);
  DeliverTick();
  const QImage shown = DrawingArea();
  EXPECT_TRUE(ShowsBlocksOf(shown, SampleCell(1), zoom, QRect(0, 0, 29 * zoom, 29 * zoom)));
  EXPECT_TRUE(AllPixelsAre(shown, QRect(29 * zoom, 0, shown.width() - 29 * zoom, shown.height()), Background()));
}

INSTANTIATE_TEST_SUITE_P(Factors, DrawingAreaZoom, ::testing::Values(1, 2, 8),
                         [](const auto& info) { return "Times" + std::to_string(info.param); });

TEST_F(Zoom, AFrameZoomedPastTheAreaIsCutOffAtItsRightAndBottom) {
  MainForm->EWidth->setText("58");  // two cells: 464 × 232 at 8×, wider than the area's 397
  MainForm->EHeight->setText("58");
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // stop
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // and start with the new size
  MainForm->GameBox->SetZoom(8);
  DeliverTick();
  const QImage frame = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32).copy(0, 0, 58, 58);
  QImage withBlackBelow = frame;
  for (int y = 29; y < 58; ++y)
    for (int x = 0; x < 58; ++x) withBlackBelow.setPixel(x, y, qRgb(0, 0, 0));  // below the strip
  EXPECT_TRUE(ShowsBlocksOf(DrawingArea(), withBlackBelow, 8, QRect(0, 0, 397, 302)));
}

TEST_F(Zoom, ChangingTheZoomEmptiesTheAreaAndTheNextTickDrawsAtIt) {
  DeliverTick();
  ASSERT_FALSE(DrawingAreaIsEmpty());
  MainForm->GameBox->SetZoom(3);
  EXPECT_TRUE(DrawingAreaIsEmpty());
  DeliverTick();
  EXPECT_TRUE(ShowsBlocksOf(DrawingArea(), SampleCell(2), 3, QRect(0, 0, 87, 87)));
}

TEST_F(Zoom, TheStripViewGrowsByTheSameRuleAndItsScrollBarsFollow) {
  const QImage sample = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32);
  for (const int zoom : {1, 2, 8}) {
    SCOPED_TRACE(zoom);
    MainForm->Image->SetZoom(zoom);
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->Image->size(), QSize(524, 29) * zoom);
    const QImage shown = MainForm->Image->grab(QRect(0, 0, 200, 29 * zoom)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ShowsBlocksOf(shown, sample, zoom, shown.rect()));
    EXPECT_TRUE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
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
  EXPECT_EQ(MainForm->Image->size(), QSize(200, 40));
}

TEST_F(Zoom, CtrlAndTheWheelZoomEitherAreaAndTheWheelAloneDoesNot) {
  for (QWidget* area : {static_cast<QWidget*>(MainForm->GameBox), static_cast<QWidget*>(MainForm->Image)}) {
    SCOPED_TRACE(area->objectName().toStdString());
    const auto zoomOf = [area] {
      return area == MainForm->GameBox ? MainForm->GameBox->Zoom() : MainForm->Image->Zoom();
    };
    Wheel(*area, 120, Qt::ControlModifier);
    Wheel(*area, 240, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 4);
    Wheel(*area, -120, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 3);
    Wheel(*area, 120, Qt::NoModifier);
    EXPECT_EQ(zoomOf(), 3);
    Wheel(*area, 60, Qt::ControlModifier);  // half a notch, twice, is a notch
    Wheel(*area, 60, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 4);
    Wheel(*area, 120 * 20, Qt::ControlModifier);
    EXPECT_EQ(zoomOf(), 8) << "no more than 8×";
  }
}

TEST_F(Zoom, CtrlPlusMinusAndZeroZoomTheDrawingAreaWhereverTheFocusIs) {
  QTest::keyClick(MainForm, Qt::Key_Plus, Qt::ControlModifier);
  QTest::keyClick(MainForm, Qt::Key_Equal, Qt::ControlModifier);  // "+" without Shift
  EXPECT_EQ(MainForm->GameBox->Zoom(), 3);
  QTest::keyClick(MainForm, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(MainForm->GameBox->Zoom(), 2);

  // In a number field the keys zoom too; the digit filter never sees them as typed characters.
  QLineEdit& field = *MainForm->EWidth;
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(MainForm->GameBox->Zoom(), 1);
  EXPECT_EQ(field.text(), "29");
  EXPECT_EQ(system.beeps, 0);
  EXPECT_EQ(MainForm->Image->Zoom(), 1) << "the keys leave the strip view alone";
}

TEST_F(Zoom, EachAreasContextMenuListsTheFactorsWithTheCurrentOneChecked) {
  const QStringList factors{"1×", "2×", "3×", "4×", "5×", "6×", "7×", "8×"};
  system.menuChoice = "4×";
  ContextMenu(*MainForm->GameBox);
  EXPECT_EQ(system.menuItems, factors);
  EXPECT_EQ(system.menuChecked, "1×");
  EXPECT_EQ(MainForm->GameBox->Zoom(), 4);

  system.menuChoice = "6×";
  ContextMenu(*MainForm->Image);
  EXPECT_EQ(system.menuChecked, "1×");
  EXPECT_EQ(MainForm->Image->Zoom(), 6);

  system.menuChoice.clear();  // dismissed
  ContextMenu(*MainForm->GameBox);
  EXPECT_EQ(system.menuChecked, "4×");
  EXPECT_EQ(MainForm->GameBox->Zoom(), 4);
}

// At a desktop scale factor (QT_SCALE_FACTOR, as a scaled run of these tests sets it), a picture
// pixel covers one or two device pixels each way; each of them must show that pixel's own colour,
// never a blend with a neighbour.
::testing::AssertionResult ShowsUnblendedBlocks(const QPixmap& grabbed, const QImage& picture) {
  const QImage device = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const qreal scale = grabbed.devicePixelRatio();
  const int width = std::min(int(picture.width() * scale), device.width());
  const int height = std::min(int(picture.height() * scale), device.height());
  // The picture pixels a device pixel overlaps, each way.
  const auto covered = [scale](int device, int size) {
    return std::pair{std::min(int(device / scale), size - 1), std::min(int((device + 1) / scale - 1e-9), size - 1)};
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto [left, right] = covered(x, picture.width());
      const auto [top, bottom] = covered(y, picture.height());
      const QRgb shown = device.pixel(x, y);
      if (shown != picture.pixel(left, top) && shown != picture.pixel(right, top) && shown != picture.pixel(left, bottom) &&
          shown != picture.pixel(right, bottom))
        return ::testing::AssertionFailure() << "device pixel (" << x << ", " << y << ") at scale " << scale << " is #"
                                             << Hex(shown) << ", no colour of the pixels it covers";
    }
  return ::testing::AssertionSuccess();
}

// The factor a scaled run asked for, which the windows must really be drawn at.
qreal RequestedScale() { return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0; }

using ScaleFactor = PlayingProgram;

TEST_F(ScaleFactor, TheDrawingAreaAndTheStripViewShowEveryPixelUnblended) {
  ASSERT_DOUBLE_EQ(MainForm->devicePixelRatioF(), RequestedScale());
  DeliverTick();
  EXPECT_TRUE(ShowsUnblendedBlocks(MainForm->GameBox->grab(QRect(0, 0, 29, 29)), SampleCell(1)));
  MainForm->GameBox->SetZoom(3);
  DeliverTick();
  const QImage cell = SampleCell(2).scaled(87, 87);  // nearest: each pixel a 3 × 3 block
  EXPECT_TRUE(ShowsUnblendedBlocks(MainForm->GameBox->grab(QRect(0, 0, 87, 87)), cell));

  const QImage sample = QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(ShowsUnblendedBlocks(MainForm->Image->grab(QRect(0, 0, 200, 29)), sample));
}

TEST_F(ScaleFactor, TheDialogsPreviewShowsAPictureAtItsOwnSizeUnblended) {
  const QString path = folder.filePath("cell.bmp");
  ASSERT_TRUE(SampleCell(4).save(path, "BMP"));
  PicturePreview preview;
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  preview.ShowFile(path);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.Busy(); }, 30000));
  PixelPicture& box = const_cast<PixelPicture&>(preview.PictureBox());
  ASSERT_EQ(box.pictureRect().size(), QSize(29, 29));
  EXPECT_TRUE(ShowsUnblendedBlocks(box.grab(box.pictureRect()), SampleCell(4)));
}

}  // namespace
}  // namespace flipstrip::testing
