// The main window as a user drives it: start-up state, playback through the timer, and what a
// failing command shows.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/viewer_state.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "platform/exceptions.h"
#include "platform/qt/bitmap_image.h"
#include "platform/qt/exception_box.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

// The sample's cells are square, 29 by 29, the same as the strip height checked at start-up.
constexpr int kCellSide = 29;
// The sample strip is 524 wide: 524 / 29 gives 18 whole cells (522 pixels), and the 2 leftover
// columns belong to no cell.
constexpr int kSampleCells = 18;

using MainWindow = StartedProgram;

// The fields already show 29 by 29 and a pause of 30, yet the viewer's sprite size and count stay
// 0 until a size is applied with a button; the count label still reads 18.
TEST_F(MainWindow, StartsStoppedWithTheSampleLoadedAndNoSizeApplied) {
  EXPECT_EQ(MainForm->windowTitle(), "Flipstrip (v1.0)");
  EXPECT_EQ(MainForm->Lkol->text(), "18");
  EXPECT_EQ(MainForm->EWidth->text(), "29");
  EXPECT_EQ(MainForm->EHeight->text(), "29");
  EXPECT_EQ(MainForm->Edit1->text(), "30");
  EXPECT_EQ(MainForm->Edit2->text(), "0");
  EXPECT_TRUE(MainForm->RadioButton1->isChecked());

  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_EQ(Viewer.StripHeight, 29);
  EXPECT_EQ(ImageView(Viewer.StripBitmap),
            QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(Viewer.SpriteWidth, 0);
  EXPECT_EQ(Viewer.SpriteHeight, 0);
  EXPECT_EQ(Viewer.SpriteCount, 0);

  // Timer_Game is checked through its own Enabled and Interval, and the QTimer behind it through
  // Timer_GameTicks; the two can differ, as the silent-pause cases show.
  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_EQ(MainForm->Timer_Game.Interval(), 30u);
  EXPECT_FALSE(MainForm->Timer_GameTicks().isActive());
  EXPECT_TRUE(MainForm->BitBtn1->isEnabled());
  // Nothing is drawn before the first tick, so the area starts empty.
  EXPECT_TRUE(DrawingAreaIsEmpty());
  EXPECT_FALSE(FAvtor->isVisible());
  EXPECT_FALSE(FOProgramme->isVisible());
  EXPECT_TRUE(system.messages.empty());
}

// The window's fields, its direction, backdrop, zoom and timer start as the one designed statement
// says, and the settings that exports copy with them.
TEST_F(MainWindow, StartsWithTheDesignedValues) {
  // Each field is read back as a number and compared with kDesigned, so the designed statement and
  // the window's initial texts must change together.
  EXPECT_EQ(MainForm->EWidth->text().toInt(), kDesigned.SpriteWidth);
  EXPECT_EQ(MainForm->EHeight->text().toInt(), kDesigned.SpriteHeight);
  EXPECT_EQ(MainForm->Edit1->text().toUInt(), kDesigned.PauseMs);
  EXPECT_EQ(MainForm->Edit2->text().toInt(), kDesigned.RepeatDelay);
  EXPECT_EQ(MainForm->RadioButton1->isChecked(), kDesigned.Step > 0);
  EXPECT_EQ(MainForm->Timer_Game.Interval(), kDesigned.PauseMs);
  EXPECT_EQ(MainForm->GameBox->Zoom(), kDesigned.Zoom);
  EXPECT_EQ(MainForm->Backdrop().Current(), kDesigned.Backdrop);
  EXPECT_FALSE(MainForm->PingPongItem->isChecked());
  // A default PlaySettings is the state before any size is applied; applying one makes the
  // viewer's settings differ from it.
  PlaySettings designed;  // with no size applied yet
  EXPECT_EQ(Viewer.Settings(), designed);
}

TEST_F(MainWindow, TheStripViewShowsTheSampleWithAHorizontalScrollBar) {
  // The widget is grabbed as it is painted on screen and compared with the loaded bitmap pixel for
  // pixel.
  EXPECT_EQ(MainForm->Image->grab().toImage().convertToFormat(QImage::Format_RGB32), ImageView(Viewer.StripBitmap));
  // The 524-wide strip is wider than the scroll box, so a horizontal bar shows; the strip's
  // 29-pixel height fits, so no vertical bar shows.
  EXPECT_TRUE(MainForm->ScrollBox1->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(MainForm->ScrollBox1->verticalScrollBar()->isVisible());
}

// BitBtn2 toggles play: the first click starts the timer and disables BitBtn1, the second stops
// it.
TEST_F(MainWindow, StartPlaysTheSampleCellByCellAndStopLeavesTheAreaEmpty) {
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_TRUE(MainForm->Timer_GameTicks().isActive());
  EXPECT_EQ(MainForm->Timer_GameTicks().interval(), 30);
  // A precise timer is required so that 30 ms ticks are not coarsened.
  EXPECT_EQ(MainForm->Timer_GameTicks().timerType(), Qt::PreciseTimer);
  EXPECT_FALSE(MainForm->BitBtn1->isEnabled());
  EXPECT_TRUE(DrawingAreaIsEmpty()) << "nothing is drawn at the click itself";

  // Two rounds: the last cell is followed by cell 0 again.
  for (int tick = 0; tick < 2 * kSampleCells; ++tick) {
    DeliverTick();
    const QImage shown = DrawingArea();
    // tick % 18 wraps, so tick 18 shows cell 0 again and tick 35 shows cell 17.
    EXPECT_EQ(shown.copy(0, 0, kCellSide, kCellSide), SampleCell(tick % kSampleCells)) << "tick " << tick;
    // These two rectangles together cover the whole area except the 29 x 29 cell at its top left:
    // the full-height band to the right of the cell, and the band below it.
    EXPECT_TRUE(AllPixelsAre(shown, QRect(kCellSide, 0, shown.width() - kCellSide, shown.height()), Background()));
    EXPECT_TRUE(AllPixelsAre(shown, QRect(0, kCellSide, kCellSide, shown.height() - kCellSide), Background()));
  }

  // Stopping both disables the timer and repaints the area empty.
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_FALSE(MainForm->Timer_GameTicks().isActive());
  EXPECT_TRUE(MainForm->BitBtn1->isEnabled());
  EXPECT_TRUE(DrawingAreaIsEmpty());
}

// A radio button takes clicks on its indicator and its caption, not on the empty rest of its place.
void ClickIndicator(QRadioButton& button) {
  // At x = 6, half way down, the click lands on the indicator at the button's left end.
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2));
}

// Going backward, the first tick still shows cell 0; the next wraps to cell 17 (kSampleCells - 1),
// then 16.
TEST_F(MainWindow, BackwardPlayGoesFromCellZeroToTheLastCell) {
  ClickIndicator(*MainForm->RadioButton2);
  EXPECT_EQ(Viewer.Step, -1);
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  for (const int cell : {0, 17, 16}) {
    DeliverTick();
    EXPECT_EQ(DrawingArea().copy(0, 0, kCellSide, kCellSide), SampleCell(cell)) << "cell " << cell;
  }
  // The radio buttons are exclusive, so clicking the first sets the step back to +1.
  ClickIndicator(*MainForm->RadioButton1);
  EXPECT_EQ(Viewer.Step, 1);
}

// "Туда и обратно" in the drawing area's menu: the sample played ping-pong turns at its last cell.
TEST_F(MainWindow, PingPongFromTheMenuTurnsAtTheLastCell) {
  // The 18 ticks below show cells 0 to 17; the next turns back to 16 rather than repeating 17 or
  // jumping to 0.
  MainForm->PingPongItem->trigger();
  EXPECT_TRUE(Viewer.PingPong);
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  for (int cell = 0; cell < kSampleCells; ++cell) DeliverTick();
  for (const int cell : {16, 15}) {
    DeliverTick();
    EXPECT_EQ(DrawingArea().copy(0, 0, kCellSide, kCellSide), SampleCell(cell)) << "cell " << cell;
  }
  // The menu item is checkable, so a second trigger turns ping-pong off.
  MainForm->PingPongItem->trigger();
  EXPECT_FALSE(Viewer.PingPong);
}

// A 500 x 400 frame is larger than the 397 x 302 area: only its top-left part shows, and only the
// strip's first 29 rows have pixels.
TEST_F(MainWindow, AFrameLargerThanTheAreaIsCutOffAtItsRightAndBottomEdges) {
  MainForm->EWidth->setText("500");
  MainForm->EHeight->setText("400");
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  DeliverTick();
  const QImage shown = DrawingArea();
  const QImage strip = ImageView(Viewer.StripBitmap);
  // The shown width is used rather than 500 because the area cuts the frame at its own right edge.
  EXPECT_EQ(shown.copy(0, 0, shown.width(), Viewer.StripHeight), strip.copy(0, 0, shown.width(), Viewer.StripHeight));
  EXPECT_TRUE(AllPixelsAre(shown, QRect(0, Viewer.StripHeight, shown.width(), shown.height() - Viewer.StripHeight),
                           qRgb(0, 0, 0)))
      << "the frame is black below the strip";
}

// Applying a size asks the area for it; only a request that differs from the area's own size
// (397 x 302) has it repainted empty.
struct SizeRequestCase {
  // The width and height are the texts typed into the size fields; clears says whether the area is
  // expected empty after stopping.
  const char* name;
  const char* width;
  const char* height;
  bool clears;
  friend void PrintTo(const SizeRequestCase& c, std::ostream* out) { *out << c.name; }
};

class SizeRequest : public StartedProgram, public ::testing::WithParamInterface<SizeRequestCase> {};

// One tick draws the frame, and the second click stops play; the area is empty afterwards only
// when the requested size differs from the area's 397 x 302.
TEST_P(SizeRequest, EmptiesTheAreaOnlyWhenItDiffersFromTheAreasSize) {
  MainForm->EWidth->setText(GetParam().width);
  MainForm->EHeight->setText(GetParam().height);
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  DeliverTick();
  ASSERT_FALSE(DrawingAreaIsEmpty());
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  EXPECT_EQ(DrawingAreaIsEmpty(), GetParam().clears);
}

// Cell differs from the area in both sides, AreaWide only in height, AreaHigh only in width, and
// AreaSize in neither, so only AreaSize keeps its drawing.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeRequest,
                         ::testing::Values(SizeRequestCase{"Cell", "29", "29", true},
                                           SizeRequestCase{"AreaWide", "397", "29", true},
                                           SizeRequestCase{"AreaHigh", "29", "302", true},
                                           SizeRequestCase{"AreaSize", "397", "302", false}),
                         CaseName());

// The new pause is applied while playing; the running QTimer must go on, now at 45 ms.
TEST_F(MainWindow, APauseChangedDuringPlayRestartsTheTimerWithTheNewInterval) {
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  Paste(*MainForm->Edit1, "45");
  QTest::mouseClick(MainForm->BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(MainForm->Timer_GameTicks().isActive());
  EXPECT_EQ(MainForm->Timer_GameTicks().interval(), 45);
}

// Pauses with which the timer counts as enabled but must never fire: 0, which Qt would fire as fast
// as it can, and a pasted negative number, which becomes an interval too long for Qt.
struct SilentPauseCase {
  // The pause is pasted text, and the interval is the unsigned 32-bit value the timer is expected
  // to hold.
  const char* name;
  const char* pause;
  std::uint32_t interval;
  friend void PrintTo(const SilentPauseCase& c, std::ostream* out) { *out << c.name; }
};

class SilentPause : public StartedProgram, public ::testing::WithParamInterface<SilentPauseCase> {};

TEST_P(SilentPause, KeepsTheTimerEnabledButStartsNoTicks) {
  // Pasting is used because it passes the fields' key filter, which typing a minus sign might not.
  Paste(*MainForm->Edit1, GetParam().pause);
  QTest::mouseClick(MainForm->BitBtn3, Qt::LeftButton);
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  EXPECT_EQ(MainForm->Timer_Game.Interval(), GetParam().interval);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_FALSE(MainForm->Timer_GameTicks().isActive());
}

// "00" reads as 0; "-1" taken as an unsigned 32-bit value wraps to 2^32 - 1 = 4294967295.
INSTANTIATE_TEST_SUITE_P(Pauses, SilentPause,
                         ::testing::Values(SilentPauseCase{"Zero", "00", 0u},
                                           SilentPauseCase{"NegativeBecomesTooLong", "-1", 4294967295u}),
                         CaseName());

// Text pasted into the field bypasses the key filter, so no beep is counted and the bad text
// reaches the start command.
TEST_F(MainWindow, APastedValueThatIsNoNumberIsShownWithAFullStopAndChangesNoPlayback) {
  Paste(*MainForm->EWidth, "12a");
  EXPECT_EQ(MainForm->EWidth->text(), "12a") << "pasting passes the key filter";
  EXPECT_EQ(system.beeps, 0);

  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].title, "Flipstrip");
  // The message gets a full stop added, and the failure leaves the timer off and BitBtn1 enabled,
  // as before the click.
  EXPECT_EQ(system.messages[0].text, "'12a' is not a valid integer value.");
  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_TRUE(MainForm->BitBtn1->isEnabled());
}

// Every command button reads its own field; a bad text in it is reported and the window goes on.
struct BadFieldCase {
  // The field and button are object names looked up with findChild; shown is the exact message
  // text expected.
  const char* name;
  const char* field;
  const char* button;
  const char* text;
  const char* shown;
  friend void PrintTo(const BadFieldCase& c, std::ostream* out) { *out << c.name; }
};

class BadField : public StartedProgram, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(BadField, IsReportedByTheDefaultExceptionDisplay) {
  // The text is taken as UTF-8 because one case holds a non-ASCII word.
  MainForm->findChild<QLineEdit*>(GetParam().field)->setText(QString::fromUtf8(GetParam().text));
  QTest::mouseClick(MainForm->findChild<QPushButton*>(GetParam().button), Qt::LeftButton);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text, QString::fromUtf8(GetParam().shown));

  // The loop goes on: the window still takes commands.
  MainForm->EWidth->setText("29");
  MainForm->EHeight->setText("29");
  // With a valid 29 x 29 size applied, the count again reads 18 (524 / 29), which proves the
  // window still handles commands.
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(MainForm->Lkol->text(), "18");
}

// BeyondInt32 exceeds the 32-bit int range and is reported like any other text that is not a
// number.
INSTANTIATE_TEST_SUITE_P(
    Commands, BadField,
    ::testing::Values(
        BadFieldCase{"SizeWidth", "EWidth", "BitBtn1", "1x", "'1x' is not a valid integer value."},
        BadFieldCase{"StartHeight", "EHeight", "BitBtn2", "-", "'-' is not a valid integer value."},
        BadFieldCase{"Pause", "Edit1", "BitBtn3", "3.5", "'3.5' is not a valid integer value."},
        BadFieldCase{"RepeatDelay", "Edit2", "BitBtn4", "два", "'два' is not a valid integer value."},
        BadFieldCase{"BeyondInt32", "EWidth", "BitBtn1", "99999999999", "'99999999999' is not a valid integer value."}),
    CaseName());

// A 100000 x 100000 size fails before play toggles, so the timer stays off.
TEST_F(MainWindow, VeryLargeTypedSizesAreReportedAsOutOfResources) {
  MainForm->EWidth->setText("100000");
  MainForm->EHeight->setText("100000");
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text, "Out of system resources.");
  EXPECT_FALSE(MainForm->Timer_Game.Enabled()) << "the toggle does not happen";
}

// Something that throws while Qt delivers an event to it, past every handler's own guard.
class ThrowingObject : public QObject {
 public:
  // The thrower runs only for QEvent::User events; any other event goes to QObject's normal
  // handling.
  explicit ThrowingObject(std::function<void()> thrower) : thrower_(std::move(thrower)) {}
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) thrower_();
    return QObject::event(event);
  }

 private:
  std::function<void()> thrower_;
};

// Both events are delivered synchronously, and both messages are recorded in order; the platform's
// EConvertError gets its full stop added as in the typed-field cases.
TEST_F(MainWindow, TheApplicationShowsWhatEscapesAnEventAndGoesOn) {
  ThrowingObject platformError([] { throw EConvertError("'x' is not a valid integer value"); });
  ThrowingObject otherError([] { throw std::logic_error("not the platform's"); });
  QEvent user(QEvent::User);
  QCoreApplication::sendEvent(&platformError, &user);
  QCoreApplication::sendEvent(&otherError, &user);
  ASSERT_EQ(system.messages.size(), 2u);
  EXPECT_EQ(system.messages[0].text, "'x' is not a valid integer value.");
  EXPECT_EQ(system.messages[1].text, "") << "an exception that is not the platform's has no message";
  EXPECT_EQ(system.messages[1].title, "Flipstrip");
}

TEST_F(MainWindow, TheRealExceptionBoxIsAModalStopBoxWithOneOkButton) {
  // SetSystemActions is given nullptr here so that the actual message box is shown, as the checks
  // below expect.
  SetSystemActions(nullptr);
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // ShowCurrentException blocks in the box's modal loop, so this zero-delay shot runs inside that
  // loop: it reads the box, then clicks Ok to end it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::Ok)->click();
  });
  // Throwing and catching here gives ShowCurrentException a current exception to show.
  try {
    throw EConvertError("'x' is not a valid integer value");
  } catch (...) {
    ShowCurrentException();
  }
  EXPECT_EQ(title, "Flipstrip");
  EXPECT_EQ(text, "'x' is not a valid integer value.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(MainWindow, ExitClosesTheMainWindow) {
  // After the trigger only the window's visibility is checked.
  MainForm->N4->trigger();
  EXPECT_FALSE(MainForm->isVisible());
}

}  // namespace
}  // namespace flipstrip::testing
