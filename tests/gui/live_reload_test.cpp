// The opened strip follows its file: each save, in place or by rename, shows while playing, with
// no box and no stop; a save caught half way changes nothing until the file is whole.
#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/viewer_state.h"
#include "platform/qt/bitmap_image.h"
#include "tests/gui/playing_program.h"
#include "tests/gui/strip_files.h"

namespace flipstrip::testing {
namespace {

constexpr int kGenerousMs = 10000;

// A strip of one colour, cells 29 wide.
QImage Strip(int width, QRgb colour) {
  QImage image(width, 29, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

QByteArray BmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "BMP"));
  return bytes;
}

// The program playing walk.bmp, 58 × 29 of one red, at the sample's 29 × 29 cells.
class LiveReload : public PlayingProgram {
 protected:
  LiveReload() {
    path = WriteFile("walk.bmp", BmpBytes(Strip(58, kRed)));
    OpenThroughTheDialog(path);
    QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // play again
    EXPECT_TRUE(MainForm->Timer_Game.Enabled());
    EXPECT_EQ(Viewer.SpriteCount, 2);
  }

  void WriteInPlace(const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  // What a reload of the new picture must leave: the strip, the view, the count, and playing on.
  void ExpectPlayingOn(const QImage& picture) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Viewer.StripWidth == picture.width(); }, kGenerousMs))
        << "the change was not loaded";
    EXPECT_EQ(ImageView(Viewer.StripBitmap), picture);
    EXPECT_EQ(StripView(), picture);
    EXPECT_EQ(Viewer.SpriteCount, picture.width() / 29);
    EXPECT_EQ(MainForm->Lkol->text(), QString::number(picture.width() / 29));
    EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "a reload does not stop playback";
    EXPECT_FALSE(MainForm->BitBtn1->isEnabled());
    EXPECT_TRUE(system.messages.empty());
    DeliverTick();
    EXPECT_EQ(DrawingArea().pixel(5, 5), picture.pixel(5, 5)) << "the next tick draws the new pixels";
  }

  static constexpr QRgb kRed = qRgb(200, 0, 0);
  static constexpr QRgb kGreen = qRgb(0, 180, 0);
  QString path;
};

TEST_F(LiveReload, AFileRewrittenInPlaceIsShownWhilePlaying) {
  WriteInPlace(BmpBytes(Strip(116, kGreen)));
  ExpectPlayingOn(Strip(116, kGreen));
}

TEST_F(LiveReload, AFileReplacedByRenameIsShownAndStillWatched) {
  const QString written = folder.filePath("walk.bmp.new");
  QFile::remove(written);
  ASSERT_TRUE(Strip(87, kGreen).save(written, "BMP"));
  ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()), 0);
  ExpectPlayingOn(Strip(87, kGreen));

  WriteInPlace(BmpBytes(Strip(145, kRed)));  // the new file is watched too
  ExpectPlayingOn(Strip(145, kRed));
}

// A save that leaves the file missing for a while before it is back: deleted and written again, or
// moved aside and replaced by a rename. Only the folder's watch sees it come back, once the watch
// on the file has ended with it, so the file stays away long enough for that end to be handled.
enum class Absence { kDeletedThenWritten, kMovedAsideThenRenamedIn };

struct AbsentSave {
  std::string name;
  Absence absence;
  friend void PrintTo(const AbsentSave& c, std::ostream* out) { *out << c.name; }
};

class LiveReloadAfterAbsence : public LiveReload, public ::testing::WithParamInterface<AbsentSave> {};

TEST_P(LiveReloadAfterAbsence, IsShownOnceTheFileIsBack) {
  constexpr int kMissingMs = 800;
  const QString aside = folder.filePath("walk.bmp~");
  if (GetParam().absence == Absence::kDeletedThenWritten)
    ASSERT_TRUE(QFile::remove(path));
  else
    ASSERT_EQ(std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()), 0);
  QTest::qWait(kMissingMs);
  EXPECT_EQ(ImageView(Viewer.StripBitmap), Strip(58, kRed)) << "a missing file changes nothing";
  EXPECT_TRUE(system.messages.empty()) << "and says nothing";
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());

  if (GetParam().absence == Absence::kDeletedThenWritten) {
    WriteInPlace(BmpBytes(Strip(116, kGreen)));
  } else {
    const QString written = folder.filePath("walk.bmp.new");
    ASSERT_TRUE(Strip(116, kGreen).save(written, "BMP"));
    ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()), 0);
  }
  ExpectPlayingOn(Strip(116, kGreen));
}

INSTANTIATE_TEST_SUITE_P(LiveReload, LiveReloadAfterAbsence,
                         ::testing::Values(AbsentSave{"DeletedThenWrittenAgain", Absence::kDeletedThenWritten},
                                           AbsentSave{"MovedAsideThenReplacedByRename",
                                                      Absence::kMovedAsideThenRenamedIn}),
                         CaseName());

// An editor that writes a save in pieces: the watch waits for the file to be quiet, so pieces each
// well within the quiet period of the one before give one reload, of the whole file.
TEST_F(LiveReload, ASaveWrittenInPiecesGivesOneReload) {
  constexpr int kPiecesApartMs = FileWatch::kQuietMs / 10;
  const QByteArray whole = BmpBytes(Strip(116, kGreen));
  QSignalSpy changes(&MainForm->Loader().Watch(), &FileWatch::Changed);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  const qsizetype piece = (whole.size() + 3) / 4;
  for (qsizetype at = 0; at < whole.size(); at += piece) {
    ASSERT_EQ(file.write(whole.mid(at, piece)), std::min(piece, whole.size() - at));
    ASSERT_TRUE(file.flush());
    QTest::qWait(kPiecesApartMs);  // the watch sees each piece as it comes
  }
  file.close();
  ExpectPlayingOn(Strip(116, kGreen));
  QTest::qWait(2 * FileWatch::kQuietMs);
  EXPECT_EQ(changes.count(), 1) << "one save, one reload";
}

TEST_F(LiveReload, AHalfWrittenFileChangesNothingUntilItIsWhole) {
  const QByteArray whole = BmpBytes(Strip(116, kGreen));
  QSignalSpy changes(&MainForm->Loader().Watch(), &FileWatch::Changed);
  WriteInPlace(whole.left(whole.size() / 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() == 1 && !MainForm->Loader().Busy(); }, kGenerousMs));
  EXPECT_EQ(ImageView(Viewer.StripBitmap), Strip(58, kRed)) << "a failed reload changes nothing";
  EXPECT_TRUE(system.messages.empty()) << "and says nothing";
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());

  WriteInPlace(whole);
  ExpectPlayingOn(Strip(116, kGreen));
}

// Taking long enough that the file changes, or the program moves on, while it is read.
constexpr int kSlowWidth = 32768;
constexpr int kSlowHeight = 2048;

// The file changes while a failed open's box is up, whose event loop lets the watch start a reload:
// the failed open is wholly undone before the box, so the reload decodes into a buffer of its own.
TEST_F(LiveReload, AChangeWhileAFailedOpensBoxIsUpIsLoadedWhole) {
  const QString bad = WriteFile("bad.bmp", "not a picture");
  system.whileMessageShows = [&] {
    EXPECT_EQ(StripView(), Strip(58, kRed)) << "the strip view shows the strip as it was";
    WriteInPlace(BmpBytes(Strip(116, kGreen)));
    EXPECT_TRUE(QTest::qWaitFor([] { return MainForm->Loader().Busy(); }, kGenerousMs)) << "no reload began";
  };
  system.chosenFile = bad;
  MainForm->N2->trigger();
  ASSERT_TRUE(QTest::qWaitFor([] { return !MainForm->Loader().Busy(); }, kGenerousMs));
  ASSERT_EQ(system.messages.size(), 1u) << "the open failed";
  system.messages.clear();
  ExpectPlayingOn(Strip(116, kGreen));
}

TEST_F(LiveReload, ASaveDuringALongOpenIsLoadedOnceTheOpenEnds) {
  const QString large = WriteLargeStrip(kSlowWidth, kSlowHeight, kRed);
  system.chosenFile = large;
  MainForm->N2->trigger();
  ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->Loader().Progress().Value() > 0; }, kGenerousMs))
      << "the decode has begun reading";
  const QString written = folder.filePath("large.bmp.new");
  ASSERT_TRUE(Strip(87, kGreen).save(written, "BMP"));
  ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(large).constData()), 0);
  WaitForTheLoad();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Viewer.StripWidth == 87; }, kGenerousMs)) << "the save was never loaded";
  EXPECT_EQ(ImageView(Viewer.StripBitmap), Strip(87, kGreen));
  EXPECT_TRUE(system.messages.empty());
}

TEST_F(LiveReload, AChangeWhoseReloadGaveWayToAFailedOpenIsStillLoaded) {
  ASSERT_TRUE(WriteOneColourBmp(path, kSlowWidth, kSlowHeight, kGreen));  // in place
  ASSERT_TRUE(QTest::qWaitFor([] { return MainForm->Loader().Busy(); }, kGenerousMs)) << "no reload began";
  OpenThroughTheDialog(WriteFile("bad.bmp", "not a picture"));
  ASSERT_EQ(system.messages.size(), 1u) << "the open failed";
  EXPECT_EQ(MainForm->Loader().Watch().File(), path) << "and the watch stayed";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Viewer.StripWidth == kSlowWidth && !MainForm->Loader().Busy(); },
                              kGenerousMs))
      << "the change was lost";
  EXPECT_EQ(Viewer.StripBitmap.PixelAt(kSlowWidth - 1, 0) & 0xFFFFFF, kGreen & 0xFFFFFF);
}

TEST_F(LiveReload, OpeningAnotherFileMovesTheWatch) {
  const QString other = WriteFile("run.bmp", BmpBytes(Strip(29, kGreen)));
  OpenThroughTheDialog(other);
  EXPECT_EQ(MainForm->Loader().Watch().File(), other);
}

using LiveReloadAtStart = StartedProgram;

TEST_F(LiveReloadAtStart, TheSampleStripIsNotWatched) { EXPECT_TRUE(MainForm->Loader().Watch().File().isEmpty()); }

}  // namespace
}  // namespace flipstrip::testing
