/*
 * Provides the shared GUI test fixture and helpers. RecordingSystem stands in for the desktop: it
 * answers file and colour dialogs from its fields, records boxes and beeps, and walks menus by
 * caption. StartedProgram resets the global Viewer, installs the recorder, makes the windows and
 * shows the main one. On teardown it destroys the windows before removing the recorder. The free
 * helpers drive widgets the way the platform would: they send timer, wheel and context-menu events
 * directly, paste through the clipboard, and grab widgets as RGB32 images for pixel comparisons.
 */
#include "tests/gui/started_program.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QLineEdit>
#include <QTest>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>

#include "engine/viewer_state.h"

namespace flipstrip::testing {

namespace {

// The initial values of the viewer state, which the program has once per process and each test
// needs afresh.
void ResetViewer() {
  // Viewer is process-wide, so without this every test would start from where the previous one
  // left it.
  Viewer.StripBitmap.SetSize(0, 0);
  Viewer.FrameBitmap.SetSize(0, 0);
  Viewer.StripWidth = Viewer.StripHeight = 0;
  Viewer.SpriteWidth = Viewer.SpriteHeight = Viewer.SpriteCount = 0;
  Viewer.Step = 1;
  Viewer.FrameIndex = Viewer.RepeatDelay = Viewer.DelayLeft = 0;
  Viewer.CellRect = Viewer.FrameRect = TRect{};
  Viewer.Layout = SheetLayout{};
  Viewer.Counted = SheetCount{};
  Viewer.Sheet.reset();
  Viewer.SheetCycle.clear();
  Viewer.Tag.reset();
  Viewer.FileDurations = true;
  Viewer.Backdrop = TBackdrop{};
}

}  // namespace

// Keeps the dialog's address, so tests can see whether the same dialog is shown again.
std::optional<QString> RecordingSystem::ChooseFile(QFileDialog& dialog) {
  fileDialogs.push_back(&dialog);
  shownFilters = dialog.nameFilters();
  selectedFilter = dialog.selectedNameFilter();
  // An empty filterToChoose leaves the filter as the dialog opened with it.
  if (!filterToChoose.isEmpty()) dialog.selectNameFilter(filterToChoose);
  return chosenFile;
}

QAction* RecordingSystem::ChooseFromMenu(QMenu& menu, const QPoint&) {
  // Refilled on every menu, so the lists always describe the last menu shown.
  menuItems.clear();
  menuChecked.clear();
  for (const QAction* action : menu.actions()) {
    menuItems << action->text();
    if (action->isChecked()) menuChecked << action->text();
  }
  const QMenu* level = &menu;
  QAction* chosen = nullptr;
  // Each caption is looked up in the current level, which then becomes that action's submenu. With
  // {"Разметка листа…"}, the top-level action is found and the loop ends. If a later caption finds
  // no submenu or no match, the result is nullptr and the menu is dismissed.
  for (const QString& caption : menuChoice) {
    if (level == nullptr) return nullptr;
    const QList<QAction*> actions = level->actions();
    const auto found = std::find_if(actions.begin(), actions.end(), [&](const QAction* a) { return a->text() == caption; });
    if (found == actions.end()) return nullptr;
    chosen = *found;
    level = chosen->menu();
  }
  // A disabled item takes no click: triggering it does nothing.
  if (chosen != nullptr) chosen->trigger();
  // Nothing chosen returns nullptr, so the menu is dismissed.
  return chosen;
}

StartedProgram::StartedProgram() {
  // Done before the windows are made, so they start from the initial values.
  ResetViewer();
  SetSystemActions(&system);
  // Makes the windows afresh for each test.
  windows_.emplace();
  MainForm->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(MainForm));
}

StartedProgram::~StartedProgram() {
  // The windows go first, so none of them can reach the recorder after it has been removed.
  windows_.reset();
  SetSystemActions(nullptr);
}

void DeliverTick() {
  // Sending the timer an event changes none of its settings.
  QTimer& ticks = const_cast<QTimer&>(MainForm->Timer_GameTicks());
  // A timer that is not running delivers nothing.
  if (!ticks.isActive()) return;
  // Carries the timer's own id, so QTimer takes the event as its own expiry and emits timeout.
  QTimerEvent event(ticks.timerId());
  QCoreApplication::sendEvent(&ticks, &event);
}

void WaitForTheLoad() {
  // Decoding runs on a worker; its end arrives through the event loop.
  EXPECT_TRUE(QTest::qWaitFor([] { return !MainForm->Loading(); }, 60000)) << "the load never ended";
  QCoreApplication::processEvents();  // the scroll bars follow once the loop runs
}

void Paste(QLineEdit& field, const QString& text) {
  // Shift+Insert is QLineEdit's paste key. The text arrives as a paste, not as typed characters,
  // and so skips the key filter.
  QGuiApplication::clipboard()->setText(text);
  field.setFocus();
  field.selectAll();
  QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
}

void Wheel(QWidget& over, int angle, Qt::KeyboardModifiers modifiers) {
  // The angle goes in as the vertical angle delta with no pixel delta, at the widget's point (5,
  // 5).
  QWheelEvent event(QPointF(5, 5), over.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&over, &event);
}

void ContextMenu(QWidget& over) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), over.mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(&over, &event);
}

QImage DrawingArea() {
  // Converted to RGB32, so pixels compare directly with qRgb values and Background().
  return MainForm->GameBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Background() { return MainForm->GameBox->palette().color(QPalette::Window).rgb(); }

bool AllPixelsAre(const QImage& image, const QRect& area, QRgb colour) {
  // QRect's right and bottom are inclusive, hence <=. An empty area returns true.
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
  // The sample's cells sit side by side in its top row, so cell i starts at x = 29·i.
  return QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32).copy(i * kSide, 0, kSide, kSide);
}

}  // namespace flipstrip::testing
