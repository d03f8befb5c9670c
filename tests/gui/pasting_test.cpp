// What the clipboard holds, pasted with Ctrl+V or "Вставить": a picture opens as the strip with no
// file behind it, a copied file opens as that file and is followed on disk, and a picture that is
// none is refused with its reader's message and nothing lost. In a field, Ctrl+V pastes text.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>
#include <ostream>
#include <string>

#include "engine/viewer_state.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

const char kTitle[] = "Flipstrip (v1.0)";
const char kPastedTitle[] = "Flipstrip (v1.0) — из буфера обмена";

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

// Puts data on the clipboard, which takes it.
void Copy(std::unique_ptr<QMimeData> data) { QApplication::clipboard()->setMimeData(data.release()); }

std::unique_ptr<QMimeData> Typed(const QString& type, const QByteArray& bytes) {
  auto data = std::make_unique<QMimeData>();
  data->setData(type, bytes);
  return data;
}

class Pasting : public PlayingProgram {
 protected:
  Pasting() { QApplication::clipboard()->clear(); }
  ~Pasting() override { QApplication::clipboard()->clear(); }

  // Ctrl+V as typed, wherever the focus is, then the load it starts.
  static void PressCtrlV(QWidget& focus) {
    focus.setFocus();
    QTest::keyClick(&focus, Qt::Key_V, Qt::ControlModifier);
    WaitForTheLoad();
  }

  static void ExpectTheStripIs(const QImage& expected) {
    ASSERT_EQ(QSize(Viewer.StripWidth, Viewer.StripHeight), expected.size());
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x)
        ASSERT_EQ(Viewer.StripBitmap.PixelAt(x, y), expected.pixel(x, y)) << x << ", " << y;
  }

  void ExpectTheSampleGoesOnPlaying() {
    EXPECT_EQ(Viewer.StripWidth, 524);
    EXPECT_TRUE(MainForm->Timer_Game.Enabled());
    EXPECT_EQ(MainForm->windowTitle(), kTitle);
  }
};

struct PastedPicture {
  std::string name;
  QString type;
  const char* format;
  friend void PrintTo(const PastedPicture& c, std::ostream* out) { *out << c.name; }
};

class PastedPictures : public Pasting, public ::testing::WithParamInterface<PastedPicture> {};

TEST_P(PastedPictures, OpenAsTheStripWithNoFileAndStopPlayback) {
  // A watched file before: the pasted picture must not be replaced by its next change.
  OpenThroughTheDialog(WriteStrip(60, 30, "before.bmp"));
  ASSERT_FALSE(MainForm->Loader().Watch().File().isEmpty());
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  const QImage picture = StripPixels(90, 29);
  Copy(Typed(GetParam().type, Encoded(picture, GetParam().format)));
  ASSERT_TRUE(MainForm->PasteItem->isEnabled());

  PressCtrlV(*MainForm->BitBtn2);
  EXPECT_TRUE(system.messages.empty());
  ExpectTheStripIs(picture);
  EXPECT_FALSE(MainForm->Timer_Game.Enabled()) << "as an open stops playback";
  EXPECT_EQ(MainForm->windowTitle(), kPastedTitle);
  EXPECT_TRUE(MainForm->Loader().Watch().File().isEmpty()) << "no file, no reload";
  // The applied size cuts it as any strip.
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(MainForm->Lkol->text(), "3");
  // An opened file afterwards gives the window its own title back.
  OpenThroughTheDialog(WriteStrip(40, 30, "after.bmp"));
  EXPECT_EQ(MainForm->windowTitle(), kTitle);
}

INSTANTIATE_TEST_SUITE_P(Types, PastedPictures,
                         ::testing::Values(PastedPicture{"Png", "image/png", "PNG"},
                                           PastedPicture{"Bmp", "image/bmp", "BMP"}),
                         CaseName{});

TEST_F(Pasting, APngIsTakenBeforeABmpAndTheOtherTypesAreNeverAskedFor) {
  // Offered in every type a desktop may give; only the PNG is read, with our own reader, keeping its
  // transparency, and the other types stay unasked.
  QImage translucent(4, 2, QImage::Format_ARGB32);
  translucent.fill(qRgba(200, 100, 50, 255));
  translucent.setPixel(1, 0, qRgba(0, 0, 0, 0));
  auto data = Typed("image/png", Encoded(translucent, "PNG"));
  data->setData("image/bmp", "BM, but no bitmap");
  data->setImageData(StripPixels(7, 7));
  Copy(std::move(data));
  PressCtrlV(*MainForm->BitBtn2);
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(Viewer.StripWidth, 4);
  EXPECT_FALSE(Viewer.StripBitmap.Opaque());
  EXPECT_EQ(Viewer.StripBitmap.PixelAt(1, 0), 0u);
}

TEST_F(Pasting, ACopiedFileOpensAsThatFileAndIsFollowed) {
  const QString path = WriteStrip(120, 30, "copied.png", "PNG");
  for (const bool gnome : {false, true}) {
    SCOPED_TRACE(gnome ? "GNOME's form" : "a list of addresses");
    std::unique_ptr<QMimeData> data;
    if (gnome) {
      data = Typed("x-special/gnome-copied-files", "copy\n" + QUrl::fromLocalFile(path).toEncoded());
    } else {
      data = std::make_unique<QMimeData>();
      data->setUrls({QUrl::fromLocalFile(path)});
    }
    Copy(std::move(data));
    system.menuChoice = {"Вставить"};
    ContextMenu(*MainForm->Image);
    WaitForTheLoad();
    EXPECT_TRUE(system.messages.empty());
    ExpectTheStripIs(StripPixels(120, 30));
    EXPECT_EQ(MainForm->Loader().Watch().File(), path);
    EXPECT_EQ(MainForm->windowTitle(), kTitle);
    OpenThroughTheDialog(WriteStrip(30, 30, "between.bmp"));
  }
}

TEST_F(Pasting, ABadPictureIsRefusedWithItsReadersMessageAndNothingIsLost) {
  Copy(Typed("image/png", "\x89PNG\r\n\x1A\n but nothing after"));
  PressCtrlV(*MainForm->BitBtn2);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text, "PNG image is corrupt.");
  ExpectTheSampleGoesOnPlaying();
}

// A field keeps its own keys: Ctrl+V there is the field's (which its digit filter drops, as it
// always has), and its paste takes the clipboard's text, never the picture beside it.
TEST_F(Pasting, InAFieldThePasteIsTheFieldsAndOpensNothing) {
  auto data = Typed("image/png", Encoded(StripPixels(90, 29), "PNG"));
  data->setText("58");
  Copy(std::move(data));
  MainForm->EWidth->clear();
  PressCtrlV(*MainForm->EWidth);
  ExpectTheSampleGoesOnPlaying();
  QTest::keyClick(MainForm->EWidth, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(MainForm->EWidth->text(), "58");
  ExpectTheSampleGoesOnPlaying();
  EXPECT_TRUE(system.messages.empty());
}

TEST_F(Pasting, NothingToOpenLeavesTheItemOffAndCtrlVDoesNothing) {
  EXPECT_FALSE(MainForm->PasteItem->isEnabled()) << "an empty clipboard";
  auto text = std::make_unique<QMimeData>();
  text->setText("just words");
  Copy(std::move(text));
  EXPECT_FALSE(MainForm->PasteItem->isEnabled());
  PressCtrlV(*MainForm->BitBtn2);
  EXPECT_TRUE(system.messages.empty());
  ExpectTheSampleGoesOnPlaying();
  Copy(Typed("image/bmp", "BM"));
  EXPECT_TRUE(MainForm->PasteItem->isEnabled()) << "follows the clipboard";
}

TEST_F(Pasting, AWebAddressIsToldToBeSavedFirst) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls({QUrl("https://example.org/walk.png")});
  Copy(std::move(data));
  PressCtrlV(*MainForm->BitBtn2);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text,
            "Картинка из интернета (https://example.org/walk.png) не открывается по адресу: сохраните её в файл и "
            "откройте этот файл.");
  ExpectTheSampleGoesOnPlaying();
}

}  // namespace
}  // namespace flipstrip::testing
