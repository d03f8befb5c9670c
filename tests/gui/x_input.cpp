/*
 * Drives real mouse and keyboard input through short xdotool runs, and runs a test's steps from a
 * timer. ClickAt and DoubleClickAt map a widget point to global coordinates and add the offset
 * held in placeOnTheXServer. That offset starts at (0, 0) and is set by SetPlaceOnTheXServer or
 * learned by FindOnTheXServer, so either must come before clicks that need it. Perform acts each
 * Step once, then polls its until on every 10 ms tick; after a failure it closes one leftover
 * popup or modal window per tick.
 */
#include "tests/gui/x_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace flipstrip::testing {

namespace {

// Ten seconds: both the wait for each xdotool run and the patience of each Step in Perform.
constexpr qint64 kPatienceMs = 10000;

// Runs xdotool to its end; what it printed.
QString Xdotool(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start("xdotool", arguments);
  // A run that does not finish adds a failure, but the function still returns whatever output was
  // read.
  EXPECT_TRUE(xdotool.waitForFinished(kPatienceMs)) << "xdotool " << arguments.join(' ').toStdString();
  return QString::fromLocal8Bit(xdotool.readAllStandardOutput());
}

QPoint placeOnTheXServer;

// Sees where the pointer is, as the window's own widgets would name the place.
class PointerSeen : public QObject {
 public:
  // Only mouse moves and enters carry a position, and returning false lets the window still
  // receive every event.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
      seen = static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint();
    return false;
  }
  std::optional<QPoint> seen;
};

QStringList PointerAt(const QWidget& widget, QPoint at) {
  // Example: a widget point mapped to global (110, 55) with offset (200, 80) gives "mousemove 310
  // 135".
  const QPoint screen = widget.mapToGlobal(at) + placeOnTheXServer;
  return {"mousemove", QString::number(screen.x()), QString::number(screen.y())};
}

// After a failed wait: what a person would close to get back to the main window.
bool CloseWhatIsLeftOpen() {
  // Closes one window per call, popups before modal ones, so nested menus and dialogs are closed
  // one per tick until this returns true.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->hide();
    return false;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    modal->close();
    return false;
  }
  return true;
}

}  // namespace

void ClickAt(const QWidget& widget, QPoint at, int button) {
  Xdotool(PointerAt(widget, at) + QStringList{"click", QString::number(button)});
}

void SetPlaceOnTheXServer(QPoint offset) { placeOnTheXServer = offset; }

bool FindOnTheXServer(const QWidget& window) {
  PointerSeen filter;
  window.windowHandle()->installEventFilter(&filter);
  // The sweep starts 15 pixels in and steps 60 across and 40 down over 1024×768.
  const QSize screen(1024, 768);
  bool found = false;
  for (int y = 15; y < screen.height() && !found; y += 40)
    for (int x = 15; x < screen.width() && !found; x += 60) {
      filter.seen.reset();
      Xdotool({"mousemove", QString::number(x), QString::number(y)});
      QTest::qWait(20);
      if (!filter.seen) continue;
      // What was seen may have been an earlier place: a step more, waited for.
      filter.seen.reset();
      // A second move 3 pixels further on, so the position seen comes from this move. Example: the
      // pointer at (318, 218) seen as (18, 18) gives an offset of (300, 200).
      const QPoint again(x + 3, y + 3);
      Xdotool({"mousemove", QString::number(again.x()), QString::number(again.y())});
      if (!QTest::qWaitFor([&] { return filter.seen.has_value(); }, 1000)) continue;
      SetPlaceOnTheXServer(again - *filter.seen);
      found = true;
    }
  // The filter is removed before it goes out of scope at return.
  window.windowHandle()->removeEventFilter(&filter);
  return found;
}

void DoubleClickAt(const QWidget& widget, QPoint at) {
  Xdotool(PointerAt(widget, at) + QStringList{"click", "--repeat", "2", "--delay", "80", "1"});
}

void PressKeys(const QStringList& keys) { Xdotool(QStringList{"key"} + keys); }

void TypeText(const QString& text) { Xdotool({"type", "--delay", "20", text}); }

QStringList VisibleWindowsOfThisProgram() {
  const QString pid = QString::number(QCoreApplication::applicationPid());
  // One window id per line; SkipEmptyParts drops the trailing newline, so no window gives an empty
  // list.
  return Xdotool({"search", "--onlyvisible", "--pid", pid}).split('\n', Qt::SkipEmptyParts);
}

Steps operator+(Steps first, const Steps& then) {
  // first is taken by value, so the caller's steps are left as they were.
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

void Perform(const Steps& steps) {
  // These persist across ticks: the step under way, and whether its act has already run.
  std::size_t next = 0;
  bool acted = false;
  bool failed = false;
  QElapsedTimer waiting;
  QTimer ticks;
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (failed) {
      if (CloseWhatIsLeftOpen()) ticks.stop();
      return;
    }
    // Steps whose until already holds, or that have none, pass within one tick; acted is reset on
    // each advance so that the next step acts once.
    for (; next < steps.size(); ++next, acted = false) {
      const Step& step = steps[next];
      if (!acted) {
        if (step.act) step.act();
        acted = true;
        waiting.start();
      }
      if (!step.until || step.until()) continue;
      // Still within its patience: re-check on the next tick without acting again.
      if (waiting.elapsed() < kPatienceMs) return;
      ADD_FAILURE() << "waited in vain: " << step.what;
      failed = true;
      return;
    }
    ticks.stop();
  });
  // Timer events are still delivered inside modal loops opened by an act, so the later steps go on
  // while a dialog's exec is blocking.
  ticks.start();
  // Each step has its own patience; this only ends a test that the timer no longer runs.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ticks.isActive(); }, 600000));
}

}  // namespace flipstrip::testing
