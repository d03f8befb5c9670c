// The stop box the application shows a failure in: on screen whatever it quotes, its text as it is.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/exception_display.h"
#include "platform/qt/stop_box.h"

namespace flipstrip::testing {
namespace {

TEST(StopBox, AMessageQuotingAHugeTextStaysOnScreenWithItsStartAndItsEnd) {
  // 100000 digits, far wider than any screen in any font.
  const QString digits(100000, '7');
  // Goes through ExceptionDisplayText as the application's failures do. The expected ending shows
  // a full stop is added along the way.
  const QString message = QString::fromStdString(ExceptionDisplayText("'" + digits.toStdString() + "' is not a valid integer value"));
  QMessageBox box;
  SetUpStopBox(box, "Flipstrip", message);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
  EXPECT_LE(box.frameGeometry().width(), screenWidth);
  // Measured in the box's font: the shortened text as a whole must fit the screen width.
  EXPECT_LE(QFontMetrics(box.font()).horizontalAdvance(box.text()), screenWidth) << "no text runs off the box";
  EXPECT_TRUE(box.text().startsWith("'777"));
  EXPECT_TRUE(box.text().endsWith("777' is not a valid integer value.")) << "the full stop stays";
  // U+2026 is the ellipsis that marks where the middle was cut.
  EXPECT_TRUE(box.text().contains(QChar(0x2026)));
  EXPECT_EQ(box.windowTitle(), "Flipstrip");
  EXPECT_EQ(box.icon(), QMessageBox::Critical);
  EXPECT_EQ(box.buttons().size(), 1);
}

TEST(StopBox, AnOrdinaryMessageIsShownWholeAndAsPlainText) {
  QMessageBox box;
  SetUpStopBox(box, "Flipstrip", "'<b>12</b>' is not a valid integer value.");
  EXPECT_EQ(box.text(), "'<b>12</b>' is not a valid integer value.");
  // Checked together with the text above: the tags stay visible characters and are not rendered as
  // markup.
  EXPECT_EQ(box.textFormat(), Qt::PlainText) << "a pasted text is never taken for markup";
}

}  // namespace
}  // namespace flipstrip::testing
