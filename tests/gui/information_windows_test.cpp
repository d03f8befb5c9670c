// The author and about windows: shown modally, centred on and transient for the main window at every
// showing, closed only by their close box, their links handed to the desktop.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>

#include "app/window_placement.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

// Each row gives an area, a window size and the top-left corner CentredPosition must return for
// them.
struct PlacementCase {
  const char* name;
  QRect area;
  QSize window;
  QPoint placed;
  friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CentresOnTheAreaTruncatingAndNeverNegative) {
  EXPECT_EQ(CentredPosition(GetParam().area, GetParam().window), GetParam().placed);
}

// x is the area's left plus half the width difference, and y is worked the same way. For the even
// row, 100 + (600 − 410) / 2 = 195 and 50 + (600 − 364) / 2 = 168. For the odd row, 185 / 2
// truncates to 92, giving 192. For the larger window, 300 + (−157) = 143. For the last row, 10 +
// (−57) = −47 and 20 + (−21) = −1, and both are raised to 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, Placement,
    ::testing::Values(PlacementCase{"EvenDifference", QRect(100, 50, 600, 600), QSize(410, 364), QPoint(195, 168)},
                      PlacementCase{"OddDifferenceTruncates", QRect(100, 50, 600, 600), QSize(415, 241),
                                    QPoint(192, 229)},
                      // -315 / 2 truncates to -157 (flooring would give -158).
                      PlacementCase{"LargerWindowTruncatesTowardZero", QRect(300, 300, 100, 100), QSize(415, 415),
                                    QPoint(143, 143)},
                      PlacementCase{"NegativeBecomesZero", QRect(10, 20, 300, 200), QSize(415, 242), QPoint(0, 0)}),
    CaseName());

// One information window: the menu command that shows it, its link and where the link leads, its
// picture and the resource it comes from.
struct WindowCase {
  // The getters are functions so that MainForm, FAvtor and FOProgramme are read when a test runs,
  // not when the table is built before main.
  const char* name;
  std::function<QAction*()> command;
  std::function<QDialog*()> window;
  std::function<QLabel*()> link;
  const char* address;
  const char* caption;
  QSize size;
  std::function<QLabel*()> picture;
  const char* pictureResource;
  friend void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }
};

class InformationWindow : public StartedProgram, public ::testing::WithParamInterface<WindowCase> {
 protected:
  // Chooses the menu command and runs inspect while the window is up, then closes it.
  void WhileShown(const std::function<void(QDialog&)>& inspect) {
    // This flag proves the queued inspection actually ran while the window was up.
    bool inspected = false;
    // The zero-delay timer queues the inspection. It runs inside the modal loop that trigger
    // enters, because trigger does not return while the window is shown.
    QTimer::singleShot(0, [&] {
      QDialog& window = *GetParam().window();
      inspect(window);
      inspected = true;
      // Closing the window ends the modal loop, and only then does trigger return.
      window.close();
    });
    GetParam().command()->trigger();
    EXPECT_TRUE(inspected) << "the command returns only once the window is closed";
  }
};

TEST_P(InformationWindow, IsShownModallyCentredOnTheMainWindowEachTime) {
  // Two main-window positions check that the window is re-centred at each showing, not placed
  // once.
  for (const QPoint mainAt : {QPoint(40, 30), QPoint(300, 200)}) {
    MainForm->move(mainAt);
    WhileShown([&](QDialog& window) {
      EXPECT_EQ(QApplication::activeModalWidget(), &window) << "the main window takes no input meanwhile";
      // The expected corner uses the same CentredPosition that the Placement rows pin down,
      // applied to the frame geometries.
      EXPECT_EQ(window.pos(), CentredPosition(MainForm->frameGeometry(), window.frameGeometry().size()));
    });
  }
  // Once WhileShown has closed it, the window must no longer be visible.
  EXPECT_FALSE(GetParam().window()->isVisible());
}

TEST_P(InformationWindow, StaysWithTheMainWindowAtTheWindowSystemEachTime) {
  // The check runs on two showings, so the transient parent must be set again or kept each time.
  for (int showing = 1; showing <= 2; ++showing)
    WhileShown([&](QDialog& window) {
      ASSERT_NE(window.windowHandle(), nullptr);
      EXPECT_EQ(window.windowHandle()->transientParent(), MainForm->windowHandle())
          << "a window manager minimises it only together with the main window; showing " << showing;
    });
}

TEST_P(InformationWindow, EscapeLeavesItOpen) {
  WhileShown([](QDialog& window) {
    // Where the key goes when the user presses it: the window's focused control, if it has one.
    QWidget* focused = window.focusWidget();
    // Sending the key to the focused control, when there is one, mirrors where a real Escape press
    // would arrive.
    QTest::keyClick(focused != nullptr ? focused : &window, Qt::Key_Escape);
    // Processing events lets any close caused by Escape take effect before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible()) << "only the close box closes it";
    EXPECT_EQ(QApplication::activeModalWidget(), &window);
  });
}

TEST_P(InformationWindow, HasItsCaptionAndAFixedSize) {
  // The caption and size are checked without showing the window.
  QDialog& window = *GetParam().window();
  EXPECT_EQ(window.windowTitle().toStdString(), GetParam().caption);
  // Equal minimum and maximum sizes fix the window's size.
  EXPECT_EQ(window.minimumSize(), GetParam().size);
  EXPECT_EQ(window.maximumSize(), GetParam().size);
}

TEST_P(InformationWindow, ItsLinkOpensItsAddressAndLeavesTheWindowOpen) {
  WhileShown([&](QDialog& window) {
    QTest::mouseClick(GetParam().link(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
  });
  // system.addresses records every address handed to the desktop. Exactly one entry shows the
  // click opened the address once.
  EXPECT_EQ(system.addresses, QStringList{GetParam().address});
}

TEST_P(InformationWindow, ShowsItsPictureWhenShown) {
  // Premultiplied, as a pixmap holds it: fully transparent pixels keep no colour.
  const QImage expected = QImage(GetParam().pictureResource).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A null image would mean the resource failed to load, and the comparison below would then prove
  // nothing.
  ASSERT_FALSE(expected.isNull());
  WhileShown([&](QDialog&) {
    // The label's pixmap gets the same premultiplied conversion as the expected image, so fully
    // transparent pixels compare equal.
    EXPECT_EQ(GetParam().picture()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expected);
  });
}

TEST_P(InformationWindow, PlaybackGoesOnWhileItIsShown) {
  // BitBtn2 is clicked before the window is shown. The two ticks delivered during the modal loop
  // must still move the animation on.
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  WhileShown([](QDialog&) {
    DeliverTick();
    DeliverTick();
  });
  EXPECT_TRUE(MainForm->Timer_GameTicks().isActive());
  // The top-left 29 × 29 region must show cell 1, and the timer must still be active after the
  // window closes.
  EXPECT_EQ(DrawingArea().copy(0, 0, 29, 29), SampleCell(1));
}

// The getters return the forms' widgets lazily, and the address, caption, size and resource are
// each row's expected values.
INSTANTIATE_TEST_SUITE_P(
    Windows, InformationWindow,
    ::testing::Values(WindowCase{"Author", [] { return MainForm->N6; }, [] { return FAvtor; },
                                 [] { return FAvtor->Label11; }, "mailto:flipstrip@users.noreply.example", "Автор",
                                 QSize(415, 242), [] { return FAvtor->Image1; }, ":/images/portrait.png"},
                      WindowCase{"About", [] { return MainForm->N7; }, [] { return FOProgramme; },
                                 [] { return FOProgramme->StaticText7; }, "http://flipstrip.example/", "FOProgramme",
                                 QSize(409, 364), [] { return FOProgramme->Image1; }, ":/images/about.png"}),
    CaseName());

using AuthorWindow = StartedProgram;

TEST_F(AuthorWindow, ItsLinkIsAsWideAsItsTextWhenShown) {
  bool inspected = false;
  // The check runs while the window is shown, since the link's width is measured against its size
  // hint at that point.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(FAvtor->Label11->width(), FAvtor->Label11->sizeHint().width());
    inspected = true;
    FAvtor->close();
  });
  MainForm->N6->trigger();
  EXPECT_TRUE(inspected);
}

using AboutWindow = StartedProgram;

TEST_F(AboutWindow, TheMemoHoldsItsFiveLinesExactly) {
  // Splitting on '\n' gives exactly five entries only when the text has no trailing newline. An
  // extra empty entry would fail the comparison.
  const QStringList lines = FOProgramme->Memo1->toPlainText().split('\n');
  EXPECT_EQ(lines, QStringList({"Может быть полезна при создании графики к играм под DirectX.",
                                "Позволяет просматривать линейку анимации загруженную из ", "файла.",
                                "Возможно задавать размер, паузу, задержку и направление ", "анимации."}));
  EXPECT_TRUE(FOProgramme->Memo1->isReadOnly());
}

TEST_F(AboutWindow, TheWebLinkOpensWhatItShows) {
  FOProgramme->StaticText7->setText("example.org/flipstrip");
  FOProgramme->StaticText7Click();
  EXPECT_EQ(system.addresses, QStringList{"http://example.org/flipstrip"});
}

}  // namespace
}  // namespace flipstrip::testing
