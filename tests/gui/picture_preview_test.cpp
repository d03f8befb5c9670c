// The open dialog's preview: the size at once from the header, the picture made off the dialog's
// thread; a picture that fits is shown pixel for pixel and whole, a larger one shrunk to fit by
// averaging the pixels each preview pixel covers, so thin lines stay visible.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>
#include <string>

#include "platform/qt/picture_preview.h"
#include "tests/gui/qt_printers.h"
#include "tests/gui/strip_files.h"

namespace flipstrip::testing {
namespace {

class PicturePreviewTest : public ::testing::Test {
 protected:
  // Shows image in the preview, stored as a BMP file.
  void Show(const QImage& image) {
    const QString path = folder.filePath("p.bmp");
    ASSERT_TRUE(image.save(path, "BMP"));
    preview.ShowFile(path);
    WaitForThePicture();
  }
  void WaitForThePicture() { ASSERT_TRUE(QTest::qWaitFor([this] { return !preview.Busy(); }, 30000)); }
  QImage Shown() const { return preview.Picture().convertToFormat(QImage::Format_RGB32); }

  QTemporaryDir folder;
  PicturePreview preview;
};

QImage Filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A strip of 40 x 40 white cells, each outlined by a black line one pixel wide.
QImage OutlinedCells(int cells) {
  constexpr int kCell = 40;
  QImage strip = Filled(cells * kCell, kCell, qRgb(255, 255, 255));
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < strip.width(); ++x)
      if (y == 0 || y == kCell - 1 || x % kCell == 0 || x % kCell == kCell - 1) strip.setPixel(x, y, qRgb(0, 0, 0));
  return strip;
}

using Preview = PicturePreviewTest;

TEST_F(Preview, ShowsWhatOurReaderOpensWithItsSize) {
  Show(Filled(300, 120, qRgb(10, 200, 30)));
  EXPECT_EQ(preview.SizeText(), "300 × 120");
  EXPECT_EQ(preview.Picture().size(), QSize(PicturePreview::kSide, 80)) << "shrunk to fit, keeping its shape";
  EXPECT_EQ(Shown(), Filled(200, 80, qRgb(10, 200, 30))) << "one colour stays exactly that colour";

  preview.ShowFile(folder.path());  // a folder is no picture
  EXPECT_TRUE(preview.SizeText().isEmpty());
  EXPECT_TRUE(preview.Picture().isNull());
}

TEST_F(Preview, TellsTheSizeAtOnceAndMakesThePictureOffTheDialogsThread) {
  const QString path = folder.filePath("long.bmp");
  ASSERT_TRUE(WriteOneColourBmp(path, 8192, 2048, qRgb(40, 80, 120)));
  preview.ShowFile(path);
  EXPECT_EQ(preview.SizeText(), "8192 × 2048") << "from the header, before any pixel";
  EXPECT_TRUE(preview.Busy()) << "the dialog's loop goes on while the picture is made";
  EXPECT_TRUE(preview.Picture().isNull());
  WaitForThePicture();
  EXPECT_EQ(Shown(), Filled(200, 50, qRgb(40, 80, 120)));
}

TEST_F(Preview, APictureBeyondThePreviewsBoundShowsItsSizeAlone) {
  const QString path = folder.filePath("huge.bmp");
  ASSERT_TRUE(WriteOneColourBmp(path, 8192, 2049, qRgb(1, 2, 3)));
  preview.ShowFile(path);
  EXPECT_EQ(preview.SizeText(), "8192 × 2049");
  EXPECT_FALSE(preview.Busy()) << "nothing is decoded";
  EXPECT_TRUE(preview.Picture().isNull());
}

TEST_F(Preview, ADecodeTheUserHasMovedPastIsDropped) {
  const QString large = folder.filePath("large.bmp");
  ASSERT_TRUE(WriteOneColourBmp(large, 8192, 2048, qRgb(200, 0, 0)));
  const QString small = folder.filePath("small.bmp");
  ASSERT_TRUE(Filled(30, 20, qRgb(0, 0, 200)).save(small, "BMP"));
  preview.ShowFile(large);
  preview.ShowFile(folder.path());
  preview.ShowFile(small);
  EXPECT_EQ(preview.SizeText(), "30 × 20");
  WaitForThePicture();
  EXPECT_EQ(Shown(), Filled(30, 20, qRgb(0, 0, 200)));
  EXPECT_EQ(preview.SizeText(), "30 × 20");
}

TEST_F(Preview, APictureBeingMadeWhenTheDialogClosesIsDroppedAndMadeAgainWhenItOpens) {
  const QString path = folder.filePath("long.bmp");
  ASSERT_TRUE(WriteOneColourBmp(path, 8192, 2048, qRgb(40, 80, 120)));
  preview.show();
  preview.ShowFile(path);
  ASSERT_TRUE(preview.Busy());
  preview.hide();  // as when the user opens the file at once
  WaitForThePicture();
  EXPECT_TRUE(preview.Picture().isNull()) << "the picture was made for a closed dialog";

  preview.show();
  EXPECT_EQ(preview.SizeText(), "8192 × 2048");
  WaitForThePicture();
  EXPECT_EQ(Shown(), Filled(200, 50, qRgb(40, 80, 120)));
}

TEST_F(Preview, AStripWithOnePixelOutlinesKeepsThemAsTheAverageOfWhatEachPixelCovers) {
  const QImage strip = OutlinedCells(25);  // 1000 x 40: each preview pixel covers 5 x 5
  Show(strip);
  const QImage shown = Shown();
  ASSERT_EQ(shown.size(), QSize(200, 8));
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      int sum = 0;
      for (int dy = 0; dy < 5; ++dy)
        for (int dx = 0; dx < 5; ++dx) sum += qGray(strip.pixel(5 * x + dx, 5 * y + dy));
      const int mean = (sum + 12) / 25;
      ASSERT_EQ(shown.pixel(x, y), qRgb(mean, mean, mean)) << "at " << x << ", " << y;
    }
  // So the outlines show, fainter, and the cells between them stay white.
  EXPECT_EQ(shown.pixel(3, 3), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(8, 3), qRgb(204, 204, 204)) << "one black column of five";
}

TEST_F(Preview, ALineBetweenTwoPreviewPixelsIsSharedByBoth) {
  // 301 wide shrinks to 200: the line at x = 150 covers a third of preview pixels 99 and 100 each.
  QImage picture = Filled(301, 90, qRgb(255, 255, 255));
  for (int y = 0; y < picture.height(); ++y) picture.setPixel(150, y, qRgb(0, 0, 0));
  Show(picture);
  const QImage shown = Shown();
  ASSERT_EQ(shown.size(), QSize(200, 59));
  for (int x = 0; x < shown.width(); ++x) {
    const QRgb expected = x == 99 || x == 100 ? qRgb(170, 170, 170) : qRgb(255, 255, 255);
    for (int y = 0; y < shown.height(); ++y) ASSERT_EQ(shown.pixel(x, y), expected) << "at " << x << ", " << y;
  }
}

// Pictures no larger than the preview either way.
struct FittingCase {
  const char* name;
  QSize size;
  friend void PrintTo(const FittingCase& c, std::ostream* out) { *out << c.name; }
};

class FittingPicture : public PicturePreviewTest, public ::testing::WithParamInterface<FittingCase> {};

TEST_P(FittingPicture, IsShownPixelForPixelAndWhole) {
  const QSize size = GetParam().size;
  QImage picture(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(250, 240, 10));
  Show(picture);
  EXPECT_EQ(Shown(), picture);
  // Whole: the box shows it inside its frame, clipping none of it.
  const PixelPicture& box = preview.PictureBox();
  EXPECT_EQ(box.pictureRect().size(), size);
  EXPECT_TRUE(box.contentsRect().contains(box.pictureRect()));
}

INSTANTIATE_TEST_SUITE_P(PicturePreview, FittingPicture,
                         ::testing::Values(FittingCase{"Small", QSize(120, 29)},
                                           FittingCase{"AsWideAsTheBox", QSize(200, 7)},
                                           FittingCase{"AsLargeAsTheBox", QSize(200, 200)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flipstrip::testing
