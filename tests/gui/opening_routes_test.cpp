// Every way of opening a strip is choosing the file in the open dialog: the dialog itself, a file
// dropped on the window, a file given on the command line. The same load, the same box, nothing
// changed on failure.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <ostream>

#include "engine/viewer_state.h"
#include "forms/command_line.h"
#include "platform/qt/bitmap_image.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

// One way of opening a strip, as a test parameter. PrintTo makes googletest print the route's name
// rather than the struct's bytes. The system argument is needed only by the dialog route.
struct Route {
  const char* name;
  std::function<void(RecordingSystem&, const QString& path)> open;
  friend void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }
};

// The path must be in chosenFile before N2 is triggered, because trigger runs its handlers at once
// and the recording system answers with whatever chosenFile holds at that moment.
void ChooseInTheDialog(RecordingSystem& system, const QString& path) {
  system.chosenFile = path;
  MainForm->N2->trigger();
}

// The MIME data and both events live on the stack; sendEvent delivers synchronously, so they
// outlive every handler. The enter comes first because the window decides there whether to take
// the drag, and a refused drag's drop changes nothing.
void DropOnTheWindow(RecordingSystem&, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  // As a drag does: it enters the window, then it is dropped.
  QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(MainForm, &enter);
  QDropEvent drop(QPointF(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(MainForm, &drop);
}

void GiveOnTheCommandLine(RecordingSystem&, const QString& path) {
  // processEvents lets any work OpenOnceShown posted to the event loop run before Open starts
  // waiting for the load.
  OpenOnceShown(*MainForm, path.toStdString());
  QCoreApplication::processEvents();
}

// Open runs the parameter's route and then waits for the load, so each test checks the outcome of
// that load, whether it succeeded or failed.
class OpeningRoute : public PlayingProgram, public ::testing::WithParamInterface<Route> {
 protected:
  void Open(const QString& path) {
    GetParam().open(system, path);
    WaitForTheLoad();
  }
};

TEST_P(OpeningRoute, MakesThePictureTheStripStopsPlaybackAndWatchesIt) {
  const QString path = WriteStrip(90, 20, "walk.png", "PNG");
  Open(path);
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(Viewer.StripWidth, 90);
  EXPECT_EQ(Viewer.StripHeight, 20);
  // StripPixels(90, 20) is the exact image WriteStrip saved, so a lossless PNG must come back
  // identical in the bitmap and on screen.
  EXPECT_EQ(ImageView(Viewer.StripBitmap), StripPixels(90, 20));
  EXPECT_EQ(StripView(), StripPixels(90, 20));
  EXPECT_FALSE(MainForm->Timer_Game.Enabled());
  EXPECT_TRUE(MainForm->BitBtn1->isEnabled());
  EXPECT_FALSE(DrawingAreaIsEmpty()) << "the last frame stays";
  EXPECT_EQ(MainForm->Loader().Watch().File(), path);
}

TEST_P(OpeningRoute, OfAFileThatIsNoPictureShowsTheBoxAndChangesNothing) {
  // copy() takes the pixels as they are now, so the comparison is against the earlier strip even
  // if the bitmap is later changed in place.
  const QImage stripBefore = ImageView(Viewer.StripBitmap).copy();
  Open(WriteFile("notes.png", "just some text, no picture"));
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].title, "Flipstrip");
  EXPECT_EQ(system.messages[0].text, "Bitmap image is not valid.");
  // 524 is the width of the sample strip that PlayingProgram leaves playing; it must still be
  // there after the failed open.
  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_EQ(ImageView(Viewer.StripBitmap), stripBefore);
  EXPECT_EQ(StripView(), stripBefore);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "playback goes on";
  EXPECT_FALSE(MainForm->BitBtn1->isEnabled());
  EXPECT_TRUE(MainForm->Loader().Watch().File().isEmpty());
  EXPECT_TRUE(MainForm->isVisible());
}

// The name generator turns each Route's name into the test-name suffix; it must be a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Routes, OpeningRoute,
                         ::testing::Values(Route{"Dialog", ChooseInTheDialog}, Route{"Drop", DropOnTheWindow},
                                           Route{"CommandLine", GiveOnTheCommandLine}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flipstrip::testing
