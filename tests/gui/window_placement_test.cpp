// A main window's height fixed by its layout, and its centring on the screen by its outer frame,
// which the window system tells only once it has framed the shown window. Qt's offscreen platform
// frames a window 2 pixels each way, unless it is frameless, and reads the frame again whenever the
// window's geometry changes: so a frame can be made to turn up late.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/window_placement.h"
#include "tests/gui/qt_printers.h"

namespace flipstrip::testing {
namespace {

constexpr int kLayoutHeight = 150;

QPoint CentredByFrame(const QWidget& window) {
  return CentredPosition(window.screen()->geometry(), window.frameGeometry().size());
}

// A window whose layout needs kLayoutHeight pixels, placed before it is shown, as the main window
// is.
class ScreenCentring : public ::testing::Test {
 protected:
  explicit ScreenCentring(bool frameless = false) {
    window.setWindowFlag(Qt::FramelessWindowHint, frameless);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(&window);
    content->setFixedHeight(kLayoutHeight);
    layout->addWidget(content);
    window.resize(300, 400);
    FixHeightAndCentreOnScreen(window);
  }

  void Show() {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Has the offscreen platform frame the window, or stop framing it; it reads the frame at the next
  // change of the window's geometry, here one pixel wider. Then the platform's news are delivered
  // and the window is drawn, as after any change a window system makes.
  void Frame(bool framed) {
    window.setWindowFlag(Qt::FramelessWindowHint, !framed);
    Show();
    window.resize(window.width() + 1, window.height());
    QCoreApplication::processEvents();
    window.repaint();
  }

  QWidget window;
};

TEST_F(ScreenCentring, FixesTheHeightAtWhatTheLayoutNeedsAndLeavesTheWidthFree) {
  EXPECT_EQ(window.size(), QSize(300, kLayoutHeight));
  window.resize(500, 600);
  EXPECT_EQ(window.size(), QSize(500, kLayoutHeight));
  EXPECT_EQ(window.maximumHeight(), kLayoutHeight) << "the window system is told so";
}

TEST_F(ScreenCentring, CentresByTheFrameKnownWhenShown) {
  Show();
  ASSERT_NE(window.frameGeometry().size(), window.size()) << "the platform framed the window";
  EXPECT_EQ(window.frameGeometry().topLeft(), CentredByFrame(window));
}

class LateFrame : public ScreenCentring {
 protected:
  LateFrame() : ScreenCentring(/*frameless=*/true) {}
};

TEST_F(LateFrame, CentresByTheWindowUntilAFrameTurnsUpAndThenOnceByTheFrame) {
  Show();
  EXPECT_EQ(window.frameGeometry(), window.geometry());
  EXPECT_EQ(window.pos(), CentredByFrame(window));

  Frame(true);
  ASSERT_NE(window.frameGeometry().size(), window.size());
  // Given the time a window system takes to move a window; the check then says where it is.
  static_cast<void>(QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == CentredByFrame(window); }));
  EXPECT_EQ(window.frameGeometry().topLeft(), CentredByFrame(window));

  // From now on the window stays where the user puts it, whatever becomes of the frame.
  window.move(40, 30);
  const QPoint put = window.geometry().topLeft();
  Frame(false);
  EXPECT_EQ(window.geometry().topLeft(), put);
}

TEST_F(LateFrame, MovingOrWideningTheWindowBeforeAnyFrameLeavesItWhereTheUserPutIt) {
  Show();
  window.move(40, 30);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.pos(), QPoint(40, 30));
  window.resize(500, kLayoutHeight);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.pos(), QPoint(40, 30));
}

}  // namespace
}  // namespace flipstrip::testing
