// "Открыть": a chosen bitmap becomes the strip, is shown in the strip view and stops playback; a
// cancel or a failed load changes nothing at all.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <ostream>
#include <string>

#include "engine/viewer_state.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/open_picture_dialog.h"
#include "platform/qt/picture_preview.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

// The program started and playing the sample, with the open dialog answered by the test.
class StripLoading : public StartedProgram {
 protected:
  StripLoading() {
    QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
    DeliverTick();
  }

  // A 24-bit BMP of the given size whose pixel (x, y) encodes x and y.
  QString WriteStrip(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 40));
    const QString path = folder.filePath("strip.bmp");
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  void Open(const QString& path) {
    system.chosenFile = path;
    MainForm->N2->trigger();
    QCoreApplication::processEvents();  // the scroll bars follow once the loop runs
  }

  QTemporaryDir folder;
};

TEST_F(StripLoading, AChosenBitmapBecomesTheStripAndStopsPlayback) {
  Open(WriteStrip(700, 40));
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(system.shownFilters, QStringList{"Bitmaps (*.bmp)"});
  EXPECT_EQ(Viewer.StripWidth, 700);
  EXPECT_EQ(Viewer.StripHeight, 40);
  const QImage expected = QImage(folder.filePath("strip.bmp")).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(ImageView(Viewer.StripBitmap), expected);
  EXPECT_EQ(MainForm->Image->size(), QSize(700, 40));
  EXPECT_EQ(ImageView(MainForm->Image->Picture()), expected);
  EXPECT_EQ(MainForm->Image->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);

  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_FALSE(MainForm->Timer_GameTicks().isActive());
  EXPECT_TRUE(MainForm->BitBtn1->isEnabled());
  // The applied size is kept until it is applied again.
  EXPECT_EQ(Viewer.SpriteCount, 18);
  EXPECT_EQ(MainForm->Lkol->text(), "18");
  EXPECT_FALSE(DrawingAreaIsEmpty()) << "the last frame stays";

  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  EXPECT_EQ(MainForm->Lkol->text(), "24") << "start recounts the cells of the new strip";
}

TEST_F(StripLoading, ALargeStripScrollsBothWaysAndASmallOneSitsAtTheTopLeft) {
  Open(WriteStrip(1500, 600));
  EXPECT_TRUE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(MainForm->ScrollBox1->verticalScrollBar()->isVisible());
  Open(WriteStrip(20, 10));
  EXPECT_FALSE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(MainForm->ScrollBox1->verticalScrollBar()->isVisible());
  EXPECT_EQ(MainForm->Image->pos(), QPoint(0, 0));

  // Narrower than the applied width: starting shows no whole cell.
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  EXPECT_EQ(MainForm->Lkol->text(), "0");
}

TEST_F(StripLoading, CancellingChangesNothingAndPlaybackGoesOn) {
  system.chosenFile.reset();
  MainForm->N2->trigger();
  EXPECT_TRUE(system.messages.empty());
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_EQ(Viewer.StripWidth, 524);
}

TEST_F(StripLoading, TheDialogIsMadeOnceAndOpensOnTheBitmapFilter) {
  system.chosenFile.reset();
  MainForm->N2->trigger();
  MainForm->N2->trigger();
  ASSERT_EQ(system.fileDialogs.size(), 2u);
  EXPECT_EQ(system.fileDialogs[0], system.fileDialogs[1]) << "one dialog, kept for the run";
  EXPECT_EQ(system.selectedFilter, "Bitmaps (*.bmp)");
}

struct BadFile {
  std::string name;
  QByteArray bytes;     // empty: the file does not exist
  QString message;      // "%1" stands for the path
  friend void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }
};

class FailedLoad : public StripLoading, public ::testing::WithParamInterface<BadFile> {};

TEST_P(FailedLoad, ShowsTheReadersMessageAndChangesNothing) {
  const BadFile& c = GetParam();
  const QString path = c.bytes.isEmpty() ? folder.filePath("missing.bmp") : WriteFile("bad.bmp", c.bytes);
  const QImage stripBefore = ImageView(Viewer.StripBitmap).copy();
  Open(path);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].title, "Flipstrip");
  EXPECT_EQ(system.messages[0].text, QString(c.message).replace("%1", path));
  EXPECT_EQ(ImageView(Viewer.StripBitmap), stripBefore);
  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_EQ(MainForm->Image->size(), QSize(524, 29));
  EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "playback goes on";
  EXPECT_FALSE(MainForm->BitBtn1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    StripLoading, FailedLoad,
    ::testing::Values(BadFile{"Missing", {}, "Cannot open file %1."},
                      BadFile{"NoSignature", QByteArray("PK\x03\x04 this is no bitmap at all, only text", 44),
                              "Bitmap image is not valid."},
                      // A whole 24-bit header for a 2 x 2 image, and then no pixels.
                      BadFile{"EndsBeforeItsPixels",
                              QByteArray::fromHex("424d46000000000000003600000028000000020000000200000001001800"
                                                  "00000000100000000000000000000000000000000000"),
                              "Stream read error."}),
    CaseName());

TEST(PicturePreview, ShowsWhatOurReaderOpensWithItsSize) {
  QTemporaryDir folder;
  const QString path = folder.filePath("p.bmp");
  QImage image(300, 120, QImage::Format_RGB32);
  image.fill(qRgb(10, 200, 30));
  ASSERT_TRUE(image.save(path, "BMP"));

  PicturePreview preview;
  preview.ShowFile(path);
  EXPECT_EQ(preview.SizeText(), "300 × 120");
  EXPECT_EQ(preview.Picture().size(), QSize(PicturePreview::kSide, 80)) << "shrunk to fit, keeping its shape";
  EXPECT_EQ(preview.Picture().toImage().pixel(5, 5), qRgb(10, 200, 30));

  preview.ShowFile(folder.path());  // a folder is no picture
  EXPECT_TRUE(preview.SizeText().isEmpty());
  EXPECT_TRUE(preview.Picture().isNull());
}

TEST(OpenPictureDialog, WritesFiltersAsQtShowsThem) {
  EXPECT_EQ(QtNameFilters("Bitmaps (*.bmp)|*.bmp"), QStringList{"Bitmaps (*.bmp)"});
  EXPECT_EQ(QtNameFilters("Bitmaps|*.bmp;*.dib|All|*"), (QStringList{"Bitmaps (*.bmp *.dib)", "All (*)"}));
}

}  // namespace
}  // namespace flipstrip::testing
