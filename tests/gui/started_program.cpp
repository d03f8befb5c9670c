#include "tests/gui/started_program.h"

#include <QApplication>
#include <QClipboard>
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QLineEdit>
#include <QTest>
#include <QTimerEvent>

#include "engine/viewer_state.h"

namespace flipstrip::testing {

namespace {

// The initial values of the viewer state, which the program has once per process and each test
// needs afresh.
void ResetViewer() {
  Viewer.StripBitmap.SetSize(0, 0);
  Viewer.FrameBitmap.SetSize(0, 0);
  Viewer.StripWidth = Viewer.StripHeight = 0;
  Viewer.SpriteWidth = Viewer.SpriteHeight = Viewer.SpriteCount = 0;
  Viewer.Step = 1;
  Viewer.FrameIndex = Viewer.RepeatDelay = Viewer.DelayLeft = 0;
  Viewer.CellRect = Viewer.FrameRect = TRect{};
  Viewer.Layout = SheetLayout{};
  Viewer.Counted = SheetCount{};
}

}  // namespace

std::optional<QString> RecordingSystem::ChooseFile(QFileDialog& dialog) {
  fileDialogs.push_back(&dialog);
  shownFilters = dialog.nameFilters();
  selectedFilter = dialog.selectedNameFilter();
  return chosenFile;
}

QAction* RecordingSystem::ChooseFromMenu(QMenu& menu, const QPoint&) {
  menuItems.clear();
  menuChecked.clear();
  QAction* chosen = nullptr;
  for (QAction* action : menu.actions()) {
    menuItems << action->text();
    if (action->isChecked()) menuChecked = action->text();
    if (action->text() == menuChoice) chosen = action;
  }
  return chosen;
}

StartedProgram::StartedProgram() {
  ResetViewer();
  SetSystemActions(&system);
  windows_.emplace();
  MainForm->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(MainForm));
}

StartedProgram::~StartedProgram() {
  windows_.reset();
  SetSystemActions(nullptr);
}

void DeliverTick() {
  // Sending the timer an event changes none of its settings.
  QTimer& ticks = const_cast<QTimer&>(MainForm->Timer_GameTicks());
  // A timer that is not running delivers nothing.
  if (!ticks.isActive()) return;
  QTimerEvent event(ticks.timerId());
  QCoreApplication::sendEvent(&ticks, &event);
}

void WaitForTheLoad() {
  // Decoding runs on a worker; its end arrives through the event loop.
  EXPECT_TRUE(QTest::qWaitFor([] { return !MainForm->Loading(); }, 60000)) << "the load never ended";
  QCoreApplication::processEvents();  // the scroll bars follow once the loop runs
}

void Paste(QLineEdit& field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  field.setFocus();
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
}

QImage DrawingArea() {
  return MainForm->GameBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Background() { return MainForm->GameBox->palette().color(QPalette::Window).rgb(); }

bool AllPixelsAre(const QImage& image, const QRect& area, QRgb colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) != colour) return false;
  return true;
}

bool DrawingAreaIsEmpty() {
  const QImage shown = DrawingArea();
  return AllPixelsAre(shown, shown.rect(), Background());
}

QImage StripView() { return MainForm->Image->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage SampleCell(int i) {
  constexpr int kSide = 29;
  return QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32).copy(i * kSide, 0, kSide, kSide);
}

}  // namespace flipstrip::testing
