// "Открыть": a chosen bitmap becomes the strip, is shown in the strip view and stops playback; a
// cancel or a failed load changes nothing at all.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <optional>
#include <ostream>
#include <string>

#include "app/progress_window.h"
#include "engine/viewer_state.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/kept_file_dialog.h"
#include "platform/qt/open_picture_dialog.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

// The program playing the sample, with the open dialog answered by the test.
class StripLoading : public PlayingProgram {
 protected:
  // Answers the open dialog with path and triggers it through the base fixture.
  void Open(const QString& path) { OpenThroughTheDialog(path); }
};

TEST_F(StripLoading, AChosenBitmapBecomesTheStripAndStopsPlayback) {
  Open(WriteStrip(700, 40));
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(system.shownFilters,
            (QStringList{"Bitmaps (*.bmp)", "PNG images (*.png)", "All pictures (*.bmp *.png)",
                         "Sprite sheet data (*.json)"}));
  EXPECT_EQ(system.selectedFilter, "Bitmaps (*.bmp)") << "bitmaps first, chosen as it opens";
  EXPECT_EQ(Viewer.StripWidth, 700);
  EXPECT_EQ(Viewer.StripHeight, 40);
  // Compared with Qt's own reading of the same file.
  const QImage expected = QImage(folder.filePath("strip.bmp")).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(ImageView(Viewer.StripBitmap), expected);
  EXPECT_EQ(MainForm->Image->size(), QSize(700, 40));
  EXPECT_EQ(StripView(), expected);
  EXPECT_EQ(&MainForm->Image->Shown(), &Viewer.StripBitmap) << "the strip view shows the strip itself";

  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_FALSE(MainForm->Timer_GameTicks().isActive());
  EXPECT_TRUE(MainForm->BitBtn1->isEnabled());
  // The applied size is kept until it is applied again.
  EXPECT_EQ(Viewer.SpriteCount, 18);
  EXPECT_EQ(MainForm->Lkol->text(), "18");
  EXPECT_FALSE(DrawingAreaIsEmpty()) << "the last frame stays";

  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  // 700 / 29 gives 24 whole cells, with 4 pixels left over. The 18 above was the sample's 524 /
  // 29.
  EXPECT_EQ(MainForm->Lkol->text(), "24") << "start recounts the cells of the new strip";
}

TEST_F(StripLoading, ALargeStripScrollsBothWaysAndASmallOneSitsAtTheTopLeft) {
  Open(WriteStrip(1500, 600));
  EXPECT_TRUE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(MainForm->ScrollBox1->verticalScrollBar()->isVisible());
  // 20 × 10 is smaller than the scroll area, so both bars go away.
  Open(WriteStrip(20, 10));
  EXPECT_FALSE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(MainForm->ScrollBox1->verticalScrollBar()->isVisible());
  EXPECT_EQ(MainForm->Image->pos(), QPoint(0, 0));

  // Narrower than the applied width: starting shows no whole cell.
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  // 20 pixels is narrower than a 29-pixel cell.
  EXPECT_EQ(MainForm->Lkol->text(), "0");
}

TEST_F(StripLoading, CancellingChangesNothingAndPlaybackGoesOn) {
  // An empty answer is the dialog's cancel.
  system.chosenFile.reset();
  MainForm->N2->trigger();
  EXPECT_TRUE(system.messages.empty());
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  // 524 is the sample strip's width, so the sample is still loaded.
  EXPECT_EQ(Viewer.StripWidth, 524);
}

TEST_F(StripLoading, ALargeStripLoadsOffTheWindowsThreadShowingItsProgress) {
  const QString path = WriteLargeStrip(16384, 2048, qRgb(0x33, 0x66, 0x99));
  // Zero delay makes the progress window show as soon as the load begins.
  MainForm->LoadProgressWindow().SetDelay(0);
  system.chosenFile = path;
  MainForm->N2->trigger();
  ASSERT_TRUE(MainForm->Loading()) << "the decode runs on a worker; the handler has returned";
  EXPECT_FALSE(MainForm->N2->isEnabled()) << "nothing else opens meanwhile";
  // The window's own loop runs during the load: it shows the progress window.
  ASSERT_TRUE(QTest::qWaitFor([] {
    const QProgressDialog* window = MainForm->LoadProgressWindow().Window();
    // Ends when the window shows, or when the load has already ended, so a fast machine does not
    // wait out the 60 s. The next line tells the two apart.
    return (window && window->isVisible()) || !MainForm->Loading();
  }, 60000));
  ASSERT_TRUE(MainForm->Loading()) << "the load ended before the progress window could show";
  EXPECT_EQ(MainForm->LoadProgressWindow().Window()->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "playback goes on until the new strip is in";

  WaitForTheLoad();
  EXPECT_TRUE(system.messages.empty());
  EXPECT_FALSE(MainForm->LoadProgressWindow().Window()->isVisible());
  EXPECT_GT(MainForm->LoadProgressWindow().Value(), 0) << "progress was reported by rows";
  EXPECT_EQ(Viewer.StripWidth, 16384);
  // The pixel as an ARGB value: opaque, with the colour written.
  EXPECT_EQ(Viewer.StripBitmap.PixelAt(16383, 2047), 0xFF336699u);
  // Grabs only the bottom-right pixel, so the whole 16384-wide view is not rendered.
  EXPECT_EQ(MainForm->Image->grab(QRect(16383, 2047, 1, 1)).toImage().pixel(0, 0), 0xFF336699u);
  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_TRUE(MainForm->N2->isEnabled());
}

// The other tests show the progress window at once; at its own delay, an ordinary strip opens
// without a flash of it.
TEST_F(StripLoading, AQuickOpenNeverShowsTheProgressWindow) {
  Open(WriteStrip(700, 40));
  ASSERT_EQ(Viewer.StripWidth, 700);
  EXPECT_EQ(MainForm->LoadProgressWindow().Window(), nullptr) << "the progress window was shown";
}

// A load that ends within the delay of 400 ms shows nothing, then or later; one that lasts shows
// the window. The wait is a quarter of the delay, so that a slow machine has time to spare.
TEST(ProgressWindowDelay, ShowsTheWindowOnlyForALoadLongerThanTheDelay) {
  // 100 ms is a quarter of the 400 ms delay; 500 ms is past it.
  constexpr int kWellWithinMs = 100;
  constexpr int kPastTheDelayMs = 500;
  QWidget owner;
  owner.show();
  ProgressWindow progress(&owner, "Загрузка");
  progress.Begin("walk.bmp");
  QTest::qWait(kWellWithinMs);
  EXPECT_EQ(progress.Window(), nullptr) << "shown before the delay was over";
  // Ended within the delay. The later wait checks that a timer still pending shows nothing
  // afterwards.
  progress.End();
  QTest::qWait(kPastTheDelayMs);
  EXPECT_EQ(progress.Window(), nullptr) << "shown after the load had ended";

  progress.Begin("walk.bmp");
  // No End this time, so the delay runs out and the window must appear. 10 s is the ceiling for
  // that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress.Window() && progress.Window()->isVisible(); }, 10000))
      << "a long load never showed its progress";
  progress.End();
  EXPECT_FALSE(progress.Window()->isVisible());
}

TEST_F(StripLoading, ACancelledLoadChangesNothingAndSaysNothing) {
  // A deep copy holds its own pixels, so it keeps the old strip whatever happens to the bitmap.
  const QImage stripBefore = ImageView(Viewer.StripBitmap).copy();
  const QString path = WriteLargeStrip(8192, 2048, qRgb(1, 2, 3));
  MainForm->LoadProgressWindow().SetDelay(0);
  system.chosenFile = path;
  MainForm->N2->trigger();
  ASSERT_TRUE(QTest::qWaitFor([] {
    const QProgressDialog* window = MainForm->LoadProgressWindow().Window();
    return (window && window->isVisible()) || !MainForm->Loading();
  }, 60000));
  ASSERT_TRUE(MainForm->Loading());
  // The progress dialog's push button. Its text is checked to be the cancel.
  QPushButton* cancel = MainForm->LoadProgressWindow().Window()->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Отмена");
  QTest::mouseClick(cancel, Qt::LeftButton);
  WaitForTheLoad();

  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(ImageView(Viewer.StripBitmap), stripBefore);
  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_EQ(MainForm->Image->size(), QSize(524, 29));
  EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "playback goes on";
  // BitBtn1 stays disabled as it was while the sample played, since the open never took effect.
  EXPECT_FALSE(MainForm->BitBtn1->isEnabled());
  EXPECT_TRUE(MainForm->N2->isEnabled());
}

TEST_F(StripLoading, ACancelWinsEvenOverADecodeThatHasJustEnded) {
  const QImage stripBefore = ImageView(Viewer.StripBitmap).copy();
  // Called directly, with no dialog, so the test controls the timing around the worker.
  MainForm->OpenStrip(WriteStrip(40, 30).toStdString());
  // The worker is done, but its end has not come through the event loop yet.
  QThreadPool::globalInstance()->waitForDone();
  // The worker has finished, but its result has not yet been delivered, and the cancel still
  // discards it.
  MainForm->CancelLoad();
  WaitForTheLoad();
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(ImageView(Viewer.StripBitmap), stripBefore);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
}

TEST_F(StripLoading, ASecondOpenIsRefusedWhileALoadRuns) {
  // The first load is large, so it is still running while the two second attempts are made.
  MainForm->OpenStrip(WriteLargeStrip(8192, 2048, qRgb(1, 2, 3)).toStdString());
  ASSERT_TRUE(MainForm->Loading());
  system.chosenFile = WriteStrip(40, 30);
  // Both ways in are tried: the menu handler, which must show no dialog, and OpenStrip with a
  // path.
  MainForm->N2Click();
  MainForm->OpenStrip(system.chosenFile->toStdString());
  EXPECT_TRUE(system.fileDialogs.empty()) << "no dialog while a load runs";
  WaitForTheLoad();
  EXPECT_EQ(Viewer.StripWidth, 8192) << "the first load, and only it, took effect";
}

TEST_F(StripLoading, TheDialogIsMadeOnceAndOpensOnTheBitmapFilterWhateverWasChosenBefore) {
  system.chosenFile.reset();
  system.filterToChoose = "PNG images (*.png)";
  MainForm->N2->trigger();
  ASSERT_EQ(system.fileDialogs.size(), 1u);
  ASSERT_EQ(system.fileDialogs[0]->selectedNameFilter(), "PNG images (*.png)") << "the user chose PNG";
  system.filterToChoose.clear();
  MainForm->N2->trigger();
  ASSERT_EQ(system.fileDialogs.size(), 2u);
  EXPECT_EQ(system.fileDialogs[0], system.fileDialogs[1]) << "one dialog, kept for the run";
  EXPECT_EQ(system.selectedFilter, "Bitmaps (*.bmp)") << "it opens again on the first filter";
}

struct BadFile {
  std::string name;
  QByteArray bytes;     // empty: the file does not exist
  QString message;      // "%1" stands for the path
  // Lets gtest print the case by its name instead of by its bytes.
  friend void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }
};

class FailedLoad : public StripLoading, public ::testing::WithParamInterface<BadFile> {};

TEST_P(FailedLoad, ShowsTheReadersMessageAndChangesNothing) {
  const BadFile& c = GetParam();
  // An empty byte array means the path is never written, so the file is missing.
  const QString path = c.bytes.isEmpty() ? folder.filePath("missing.bmp") : WriteFile("bad.bmp", c.bytes);
  const QImage stripBefore = ImageView(Viewer.StripBitmap).copy();
  Open(path);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].title, "Flipstrip");
  // Puts the path in place of %1, since the message for a missing file quotes it.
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

TEST(OpenPictureDialog, WritesFiltersAsQtShowsThem) {
  EXPECT_EQ(QtNameFilters("Bitmaps (*.bmp)|*.bmp"), QStringList{"Bitmaps (*.bmp)"});
  // A description and its patterns alternate between '|' signs, and ';' between patterns becomes a
  // space inside the parentheses.
  EXPECT_EQ(QtNameFilters("Bitmaps|*.bmp;*.dib|All|*"), (QStringList{"Bitmaps (*.bmp *.dib)", "All (*)"}));
}

}  // namespace
}  // namespace flipstrip::testing
