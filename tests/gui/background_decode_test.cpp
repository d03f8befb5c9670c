// Decoding off the window's thread: the outcome comes back through the event loop as a picture, a
// cancel or a failure with the reader's exception; a cancel always wins and stops the reader early.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <optional>

#include "platform/exceptions.h"
#include "platform/qt/background_decode.h"
#include "tests/gui/strip_files.h"

namespace flipstrip::testing {
namespace {

// Each test gets a fresh fixture. That means a new temporary folder, an empty target bitmap and
// its own BackgroundDecode, so no outcome or progress carries over from another test.
class BackgroundDecoding : public ::testing::Test {
 protected:
  BackgroundDecoding() {
    // The outcome is only stored here. WaitForTheEnd spins the event loop until it is set, so a
    // test sees no outcome before the loop has run.
    QObject::connect(&decode, &BackgroundDecode::Ended, [this](const DecodeOutcome& ended) { outcome = ended; });
    QObject::connect(&decode, &BackgroundDecode::Progressed,
                     [this](std::uint64_t done, std::uint64_t total) {
                       // The maximum is kept so that a late report of fewer rows cannot lower
                       // furthest. Both values stay 0 if no progress was ever reported, which the
                       // cancel test allows for.
                       furthest = std::max(furthest, done);
                       this->total = total;
                     });
  }

  // Writes a one-colour BMP named after its size, e.g. "40x30.bmp", into the test's folder. A
  // failed write is recorded as a failure, but the path is still returned.
  QString Strip(int width, int height) {
    const QString path = folder.filePath(QString("%1x%2.bmp").arg(width).arg(height));
    EXPECT_TRUE(WriteOneColourBmp(path, width, height, qRgb(10, 20, 30)));
    return path;
  }
  void WaitForTheEnd() { ASSERT_TRUE(QTest::qWaitFor([this] { return outcome.has_value(); }, 30000)); }

  QTemporaryDir folder;
  TBitmap out;
  BackgroundDecode decode;
  std::optional<DecodeOutcome> outcome;
  std::uint64_t furthest = 0;
  std::uint64_t total = 0;
};

TEST_F(BackgroundDecoding, APictureComesBackWhole) {
  // Running is already true when Start returns, before any outcome has come back.
  decode.Start(Strip(40, 30).toStdString(), out);
  EXPECT_TRUE(decode.Running());
  WaitForTheEnd();
  EXPECT_EQ(outcome->kind, DecodeOutcome::Kind::kPicture);
  EXPECT_FALSE(decode.Running());
  EXPECT_EQ(out.Width(), 40);
  // qRgb(10, 20, 30) with full alpha is 0xFF0A141E. Checking the last pixel (39, 29) shows that
  // the whole picture reached out.
  EXPECT_EQ(out.PixelAt(39, 29), 0xFF0A141Eu);
}

TEST_F(BackgroundDecoding, AFailureCarriesTheReadersException) {
  decode.Start(folder.filePath("missing.bmp").toStdString(), out);
  WaitForTheEnd();
  ASSERT_EQ(outcome->kind, DecodeOutcome::Kind::kFailed);
  try {
    // Rethrowing the stored exception lets the catch check both its type and the reader's message.
    std::rethrow_exception(outcome->failure);
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file " + folder.filePath("missing.bmp").toStdString());
  }
}

TEST_F(BackgroundDecoding, ACancelWinsOverADecodeThatHasAlreadyFinished) {
  decode.Start(Strip(40, 30).toStdString(), out);
  // The worker is done, but its end has not come through the event loop yet.
  QThreadPool::globalInstance()->waitForDone();
  // The cancel comes after the worker has finished but before its end has been delivered, and it
  // still turns the outcome into kCancelled.
  decode.Cancel();
  WaitForTheEnd();
  EXPECT_EQ(outcome->kind, DecodeOutcome::Kind::kCancelled);
}

TEST_F(BackgroundDecoding, ACancelStopsTheReaderAtItsNextReportOfProgress) {
  // A strip of 8192 × 2048 keeps the reader busy long enough for the cancel right after Start to
  // land mid-read.
  decode.Start(Strip(8192, 2048).toStdString(), out);
  decode.Cancel();
  WaitForTheEnd();
  EXPECT_EQ(outcome->kind, DecodeOutcome::Kind::kCancelled);
  // A total of 0 means the reader stopped before its first report. Otherwise fewer than half the
  // rows may have been read: with a total of 2048, furthest must stay under 1024.
  EXPECT_TRUE(total == 0 || furthest < total / 2) << "read " << furthest << " of " << total << " rows";
}

TEST_F(BackgroundDecoding, AStartWhileOneRunsIsNotTaken) {
  decode.Start(Strip(8192, 2048).toStdString(), out);
  TBitmap other;
  // This second Start is issued while the first still runs and is ignored. Only the large strip
  // arrives, and other keeps width 0.
  decode.Start(Strip(40, 30).toStdString(), other);
  WaitForTheEnd();
  EXPECT_EQ(out.Width(), 8192);
  EXPECT_EQ(other.Width(), 0);
}

}  // namespace
}  // namespace flipstrip::testing
