// "flipstrip -": the strip read from standard input once the window shows, off the window's thread
// as a file is, and then a picture with no file: no reload, and the title says where it came from.
#include <unistd.h>

#include <QBuffer>
#include <QTest>

#include "engine/viewer_state.h"
#include "forms/command_line.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

// Standard input taken from a pipe for as long as it lives, then given back.
class PipedInput {
 public:
  PipedInput() {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    saved_ = ::dup(STDIN_FILENO);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    write_ = ends[1];
  }
  ~PipedInput() {
    Close();
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  void Write(const QByteArray& bytes) { EXPECT_EQ(::write(write_, bytes.constData(), std::size_t(bytes.size())), bytes.size()); }
  void Close() {
    if (write_ >= 0) ::close(write_);
    write_ = -1;
  }

 private:
  int saved_ = -1;
  int write_ = -1;
};

using StandardInput = PlayingProgram;

TEST_F(StandardInput, APipedPictureOpensOnceTheWindowShowsWithNoFileBehindIt) {
  EXPECT_EQ(StripArgument("-"), "-") << "standard input's name is not made a path";
  PipedInput input;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(StripPixels(64, 32).save(&buffer, "PNG"));
  // Half of it first: the window waits for the rest without stopping.
  input.Write(png.left(png.size() / 2));
  OpenOnceShown(*MainForm, StripArgument("-"));
  QTest::qWait(50);
  EXPECT_TRUE(MainForm->Loading());
  DeliverTick();
  input.Write(png.mid(png.size() / 2));
  input.Close();
  WaitForTheLoad();
  EXPECT_TRUE(system.messages.empty());
  ASSERT_EQ(Viewer.StripWidth, 64);
  EXPECT_EQ(Viewer.StripBitmap.PixelAt(63, 31), StripPixels(64, 32).pixel(63, 31));
  EXPECT_EQ(MainForm->windowTitle(), "Flipstrip (v1.0) — из стандартного ввода");
  EXPECT_TRUE(MainForm->Loader().Watch().File().isEmpty());
}

TEST_F(StandardInput, AnEmptyStreamIsRefusedAndTheSamplePlaysOn) {
  PipedInput input;
  input.Close();
  OpenOnceShown(*MainForm, "-");
  QTest::qWait(1);
  WaitForTheLoad();
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text, "Bitmap image is not valid.");
  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_EQ(MainForm->windowTitle(), "Flipstrip (v1.0)");
}

}  // namespace
}  // namespace flipstrip::testing
