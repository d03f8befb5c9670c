// The backdrop a PNG strip's transparent parts show, one for the drawing area, the strip view and
// the open dialog's preview: chosen from "Фон" in either area's menu, cycled by Ctrl+B, a colour of
// the artist's own from the colour dialog. The pixels below are stated as drawn: a half
// transparent pixel of (200, 100, 50) is (100, 50, 25) premultiplied, and over a backdrop pixel b
// each channel adds round(b · 127 / 255).
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <ostream>
#include <string>

#include "engine/viewer_state.h"
#include "platform/qt/picture_preview.h"
#include "platform/qt/zoomable.h"
#include "tests/gui/pixel_checks.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

constexpr int kCell = 29;
constexpr QRgb kOpaqueCell = qRgb(10, 120, 230);

// What the half transparent cell shows over each backdrop.
constexpr QRgb kOverBlack = qRgb(100, 50, 25);
constexpr QRgb kOverWhite = qRgb(227, 177, 152);
constexpr QRgb kOverMagenta = qRgb(227, 50, 152);
constexpr QRgb kOverLight = qRgb(196, 146, 121);  // the checkerboard's #C0C0C0
constexpr QRgb kOverDark = qRgb(164, 114, 89);    // and its #808080
constexpr QRgb kOverOwn = qRgb(129, 111, 131);    // #3A7BD5, the artist's own

// Two cells: an opaque one, then one of (200, 100, 50) at alpha 128.
QImage TranslucentStrip() {
  QImage strip(2 * kCell, kCell, QImage::Format_ARGB32);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < 2 * kCell; ++x) strip.setPixel(x, y, x < kCell ? kOpaqueCell : qRgba(200, 100, 50, 128));
  return strip;
}

// Picture pixel (x, y) of the strip as it shows over the checkerboard, anchored at the strip's
// top-left corner: light squares where the 8-pixel squares' indices add up to an even number.
QRgb OverChecker(int x, int y) {
  if (x < kCell) return kOpaqueCell;
  return (x / 8 + y / 8) % 2 == 0 ? kOverLight : kOverDark;
}

QImage StripOverChecker() {
  QImage picture(2 * kCell, kCell, QImage::Format_RGB32);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < 2 * kCell; ++x) picture.setPixel(x, y, OverChecker(x, y));
  return picture;
}

// The program playing the translucent strip, cell 1 next.
class Backdrop : public PlayingProgram {
 protected:
  Backdrop() {
    path = folder.filePath("ghost.png");
    EXPECT_TRUE(TranslucentStrip().save(path, "PNG"));
    OpenThroughTheDialog(path);
    QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // play again
    DeliverTick();                                          // cell 0
  }

  void Choose(const QString& caption, QWidget& area) {
    system.menuChoice = {"Фон", caption};
    ContextMenu(area);
  }
  // What the drawing area shows at (x, y) once a tick has drawn the half transparent cell.
  QRgb NextFrameAt(int x, int y) {
    if (Viewer.FrameIndex == 0) DeliverTick();
    DeliverTick();
    return DrawingArea().pixel(x, y);
  }
  QStringList ShownChoices() const {
    QStringList captions;
    for (const QAction* action : MainForm->Backdrop().Menu().actions())
      if (action->isVisible()) captions << action->text();
    return captions;
  }
  QString CheckedChoice() const {
    for (const QAction* action : MainForm->Backdrop().Menu().actions())
      if (action->isChecked()) return action->text();
    return {};
  }

  QString path;
};

TEST_F(Backdrop, IsBlackAtStartAndEveryViewShowsWhatItAlwaysHas) {
  EXPECT_EQ(CheckedChoice(), "Чёрный");
  EXPECT_EQ(NextFrameAt(2, 2), kOverBlack);
  EXPECT_EQ(StripView().pixel(kCell + 2, 2), kOverBlack);
  EXPECT_EQ(StripView().pixel(2, 2), kOpaqueCell);
}

struct Choice {
  std::string name;
  QString from;  // the choice before, another one
  QString caption;
  QRgb light, dark;  // the half transparent cell at picture pixels (31, 2) and (38, 2)
  friend void PrintTo(const Choice& c, std::ostream* out) { *out << c.name; }
};

class BackdropChoice : public Backdrop, public ::testing::WithParamInterface<Choice> {};

TEST_P(BackdropChoice, FromEitherAreasMenuShowsInTheDrawingAreaAndTheStripView) {
  const Choice& choice = GetParam();
  for (QWidget* area : {static_cast<QWidget*>(MainForm->GameBox), static_cast<QWidget*>(MainForm->Image)}) {
    SCOPED_TRACE(area->objectName().toStdString());
    Choose(choice.from, *MainForm->GameBox);
    Choose(choice.caption, *area);
    EXPECT_EQ(CheckedChoice(), choice.caption);
    EXPECT_TRUE(DrawingAreaIsEmpty()) << "emptied, as a new size empties it";
    // Frame pixels (2, 2) and (9, 2): in the checkerboard's first, light, square and its second.
    EXPECT_EQ(NextFrameAt(2, 2), choice.light);
    EXPECT_EQ(DrawingArea().pixel(9, 2), choice.dark);
    EXPECT_EQ(DrawingArea().pixel(2, 2 + kCell), Background()) << "nothing beyond the frame";
    EXPECT_EQ(StripView().pixel(kCell + 2, 2), choice.dark) << "picture pixel (31, 2) is in its fourth square";
    EXPECT_EQ(StripView().pixel(kCell + 9, 2), choice.light);
    EXPECT_EQ(StripView().pixel(2, 2), kOpaqueCell) << "opaque pixels stay as they are";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BackdropChoice,
    ::testing::Values(Choice{"Checkerboard", "Чёрный", "Шахматка", kOverLight, kOverDark},
                      Choice{"White", "Чёрный", "Белый", kOverWhite, kOverWhite},
                      Choice{"Magenta", "Чёрный", "Пурпурный", kOverMagenta, kOverMagenta},
                      Choice{"BlackAgain", "Белый", "Чёрный", kOverBlack, kOverBlack}),
    CaseName());

TEST_F(Backdrop, ZoomedTheCheckerboardGrowsWithThePixels) {
  Choose("Шахматка", *MainForm->GameBox);
  MainForm->GameBox->SetZoom(3);
  DeliverTick();
  QImage frame(kCell, kCell, QImage::Format_RGB32);
  // The frame's checkerboard starts light at the frame's corner, the strip view's at the strip's.
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) frame.setPixel(x, y, (x / 8 + y / 8) % 2 == 0 ? kOverLight : kOverDark);
  EXPECT_TRUE(ShowsBlocksOf(DrawingArea(), frame, 3, QRect(0, 0, 3 * kCell, 3 * kCell)));

  MainForm->Image->SetZoom(3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ShowsBlocksOf(StripView(), StripOverChecker(), 3, QRect(0, 0, 6 * kCell, 3 * kCell)));
  // A repaint starting inside a block of the translucent cell draws it as the whole does.
  const QRect part(3 * 33 + 1, 3 * 5 + 2, 40, 20);
  EXPECT_TRUE(ShowsBlocksOf(MainForm->Image->grab(part).toImage().convertToFormat(QImage::Format_RGB32),
                            StripOverChecker(), 3, QRect(0, 0, part.width(), part.height()), part.topLeft()));
}

TEST_F(Backdrop, CtrlBCyclesThroughTheChoicesWhereverTheFocusIs) {
  QLineEdit& field = *MainForm->EWidth;
  field.setFocus();
  QStringList cycled;
  for (int press = 0; press < 5; ++press) {
    QTest::keyClick(&field, Qt::Key_B, Qt::ControlModifier);
    cycled << CheckedChoice();
  }
  EXPECT_EQ(cycled, (QStringList{"Шахматка", "Белый", "Пурпурный", "Чёрный", "Шахматка"}));
  EXPECT_EQ(field.text(), "29") << "the key never reaches the field";
  EXPECT_EQ(system.beeps, 0);
}

TEST_F(Backdrop, AColourOfTheArtistsOwnStaysAmongTheChoicesAndInTheCycle) {
  const QStringList fixed{"Чёрный", "Шахматка", "Белый", "Пурпурный", "", "Другой цвет…"};
  EXPECT_EQ(ShownChoices(), fixed);

  system.chosenColour.reset();  // cancelled
  Choose("Другой цвет…", *MainForm->Image);
  EXPECT_EQ(system.colourDialogs, 1);
  EXPECT_EQ(CheckedChoice(), "Чёрный");
  EXPECT_EQ(ShownChoices(), fixed);

  system.chosenColour = QColor(0x3A, 0x7B, 0xD5);
  Choose("Другой цвет…", *MainForm->GameBox);
  EXPECT_EQ(ShownChoices(), (QStringList{"Чёрный", "Шахматка", "Белый", "Пурпурный", "#3A7BD5", "", "Другой цвет…"}));
  EXPECT_EQ(CheckedChoice(), "#3A7BD5");
  EXPECT_EQ(NextFrameAt(2, 2), kOverOwn);
  EXPECT_EQ(StripView().pixel(kCell + 2, 2), kOverOwn);

  QStringList cycled;
  for (int press = 0; press < 5; ++press) {
    QTest::keyClick(MainForm, Qt::Key_B, Qt::ControlModifier);
    cycled << CheckedChoice();
  }
  EXPECT_EQ(cycled, (QStringList{"Чёрный", "Шахматка", "Белый", "Пурпурный", "#3A7BD5"}));

  system.chosenColour = QColor(Qt::white);  // one the list has already
  Choose("Другой цвет…", *MainForm->GameBox);
  EXPECT_EQ(CheckedChoice(), "Белый");
  EXPECT_TRUE(ShownChoices().contains("#3A7BD5")) << "the artist's own colour stays";
}

TEST_F(Backdrop, TheOpenDialogsPreviewShowsTheSameBackdrop) {
  Choose("Белый", *MainForm->Image);
  system.chosenFile.reset();
  MainForm->N2->trigger();  // the dialog is made at its first showing
  auto* preview = MainForm->OpenPictureDialog1.Dialog().findChild<PicturePreview*>();
  ASSERT_NE(preview, nullptr);
  preview->ShowFile(path);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->Busy(); }, 30000));
  const QImage shown = preview->Picture().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(2, 2), kOpaqueCell);
  EXPECT_EQ(shown.pixel(kCell + 2, 2), kOverWhite);

  Choose("Шахматка", *MainForm->GameBox);
  const QImage again = preview->Picture().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(again.pixel(kCell + 2, 2), kOverDark) << "a new backdrop shows at once";
  EXPECT_EQ(again.pixel(kCell + 9, 2), kOverLight);
}

// At a desktop scale factor, over the checkerboard, every device pixel shows the colour of a picture
// pixel it covers, never a blend: in the two areas, each picture pixel the same whole number of them.
using ScaleFactorOverABackdrop = Backdrop;

TEST_F(ScaleFactorOverABackdrop, TheCheckerboardShowsUnblendedInBothAreasAndThePreview) {
  ASSERT_DOUBLE_EQ(MainForm->devicePixelRatioF(), RequestedScale());
  Choose("Шахматка", *MainForm->GameBox);
  MainForm->GameBox->SetZoom(2);
  DeliverTick();
  QImage frame(2 * kCell, 2 * kCell, QImage::Format_RGB32);
  for (int y = 0; y < 2 * kCell; ++y)
    for (int x = 0; x < 2 * kCell; ++x) frame.setPixel(x, y, (x / 16 + y / 16) % 2 == 0 ? kOverLight : kOverDark);
  // Every strip pixel, the checkerboard's included, a whole block of device pixels.
  const int block = DevicePixelsPerPixel(1, RequestedScale());
  EXPECT_TRUE(ShowsWholeBlocks(MainForm->GameBox->grab(), frame, block));
  EXPECT_TRUE(ShowsWholeBlocks(MainForm->Image->grab(), StripOverChecker(), block));

  PicturePreview preview;
  preview.SetBackdrop(TBackdrop::Checker());
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  preview.ShowFile(path);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.Busy(); }, 30000));
  PixelPicture& box = const_cast<PixelPicture&>(preview.PictureBox());
  EXPECT_TRUE(ShowsUnblendedBlocks(box.grab(box.pictureRect()), StripOverChecker()));
}

}  // namespace
}  // namespace flipstrip::testing
