// "Сохранить анимацию…" in the drawing area's menu: the save dialog answered through the desktop's
// actions, the file read back by its own library's decoder and compared with the sample's cells as
// the drawing area plays them; a long export's progress window, whose "Отмена" leaves nothing; a
// failure in the application's box; a word on a GIF that browsers play slower.
#include <QAction>
#include <qpa/qwindowsysteminterface.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <ostream>
#include <string>
#include <vector>

#include "app/closing_on_interrupt.h"
#include "engine/viewer_state.h"
#include "platform/interrupt_signals.h"
#include "platform/qt/save_dialog.h"
#include "tests/export/shown_animation.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

const QString kSaveAnimation = QStringLiteral("Сохранить анимацию…");

class AnimationSaving : public PlayingProgram {
 protected:
  // Right-clicks the drawing area and chooses the item, the dialog answering with name in the
  // test's folder.
  void SaveAs(const QString& name) {
    system.chosenFile = folder.filePath(name);
    system.menuChoice = QStringList{kSaveAnimation};
    ContextMenu(*MainForm->GameBox);
  }
  void WaitForTheExport() {
    EXPECT_TRUE(QTest::qWaitFor([] { return !MainForm->Saving().Running(); }, 60000)) << "the export never ended";
  }
  // Hidden ones too: a temporary file is hidden.
  QStringList FilesInTheFolder() const {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Saving as name is refused with the box, as a file the strip was read from, and starts nothing.
  void ExpectRefusedAsTheStrip(const QString& name) {
    system.messages.clear();
    SaveAs(name);
    EXPECT_FALSE(MainForm->Saving().Running());
    ASSERT_EQ(system.messages.size(), 1u) << name.toStdString();
    EXPECT_EQ(system.messages[0].text,
              "Cannot replace the strip " + folder.filePath(name) + " with its own animation.");
  }
  static QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

struct SaveCase {
  std::string name;
  bool playing;
  QString file;
  int zoom;
  QString height;  // of a sprite; the sample is 29 high
  QString delay;
  bool overTheCheckerboard;
  std::vector<std::uint32_t> delays;  // the file's, in its unit
  friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class SavingWhatPlays : public AnimationSaving, public ::testing::WithParamInterface<SaveCase> {};

// The sample's 18 cells in turn, the first held as the delay says, each pixel a zoom × zoom block;
// below the strip, the backdrop: black, or nothing over the checkerboard.
TEST_P(SavingWhatPlays, WritesTheCellsAsTheDrawingAreaShowsThem) {
  const SaveCase& row = GetParam();
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // stop
  MainForm->EHeight->setText(row.height);
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  MainForm->Edit2->setText(row.delay);
  QTest::mouseClick(MainForm->BitBtn4, Qt::LeftButton);
  MainForm->GameBox->SetZoom(row.zoom);
  if (row.overTheCheckerboard) Viewer.Backdrop = TBackdrop::Checker();
  if (row.playing) QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  SaveAs(row.file);
  EXPECT_EQ(MainForm->Timer_Game.Enabled(), row.playing) << "playback goes on as it was";
  WaitForTheExport();

  EXPECT_GT(system.menuItems.indexOf(kSaveAnimation), system.menuItems.indexOf("8×")) << "after the zoom factors";
  ASSERT_EQ(system.fileDialogs.size(), 1u);
  const QFileDialog& dialog = *system.fileDialogs.back();
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog.windowTitle(), "Сохранить анимацию");
  EXPECT_EQ(system.shownFilters, (QStringList{"GIF (*.gif)", "WebP (*.webp)", "APNG (*.png *.apng)"}));
  EXPECT_TRUE(system.messages.empty());
  EXPECT_TRUE(system.informations.empty());
  EXPECT_EQ(FilesInTheFolder(), QStringList{row.file});

  const std::string path = folder.filePath(row.file).toStdString();
  const ShownAnimation shown = ShowAnimationFile(path);
  const int height = row.height.toInt();
  ASSERT_EQ(shown.width, 29 * row.zoom);
  ASSERT_EQ(shown.height, height * row.zoom);
  EXPECT_EQ(shown.delays, row.delays);
  ASSERT_EQ(shown.frames.size(), 18u);
  // The sample has more than 256 colours: a GIF of it is quantized, within a few steps of each.
  const int tolerance = row.file.endsWith(".gif") ? 48 : 0;
  for (int cell = 0; cell < 18; ++cell) {
    const QImage drawn = SampleCell(cell);
    for (int y = 0; y < height * row.zoom; ++y)
      for (int x = 0; x < 29 * row.zoom; ++x) {
        const TPixel expected = y / row.zoom >= 29 ? (row.overTheCheckerboard ? 0u : 0xFF000000u)
                                                   : TPixel(drawn.pixel(x / row.zoom, y / row.zoom));
        ASSERT_LE(ChannelDistance(ShownAt(shown, std::size_t(cell), x, y), expected), tolerance)
            << "cell " << cell << " at " << x << ", " << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SavingWhatPlays,
    ::testing::Values(
        SaveCase{"PlayingAsAWebpZoomedWithAHold", true, "walk.webp", 2, "29", "1", false,
                 [] {
                   std::vector<std::uint32_t> delays(18, 30);
                   delays[0] = 60;
                   return delays;
                 }()},
        SaveCase{"StoppedAsAGif", false, "walk.gif", 1, "29", "0", false, std::vector<std::uint32_t>(18, 3)},
        SaveCase{"OverTheCheckerboardTransparentBelowTheStrip", true, "walk.webp", 1, "31", "0", true,
                 std::vector<std::uint32_t>(18, 30)},
        SaveCase{"AsAnApngZoomedOverTheCheckerboard", false, "walk.png", 3, "31", "0", true,
                 std::vector<std::uint32_t>(18, 30)}),
    CaseName());

TEST_F(AnimationSaving, NothingToWriteIsSaidBeforeAnyDialog) {
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);  // stop
  MainForm->EWidth->setText("600");                      // wider than the sample
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  SaveAs("walk.gif");
  EXPECT_TRUE(system.fileDialogs.empty());
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].title, "Flipstrip");
  EXPECT_EQ(system.messages[0].text, "No cell of the strip plays at this size.");
  EXPECT_FALSE(MainForm->Saving().Running());
}

TEST_F(AnimationSaving, ANameThatCannotBeWrittenGetsTheBoxAndLeavesNothing) {
  QDir(folder.path()).mkdir("folder.gif");
  SaveAs("folder.gif");
  WaitForTheExport();
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0].text, "Cannot create file " + folder.filePath("folder.gif") + ": Is a directory.");
  EXPECT_TRUE(FilesInTheFolder().isEmpty());
  EXPECT_TRUE(MainForm->SaveAnimationItem->isEnabled());
}

TEST_F(AnimationSaving, AGifTooFastForBrowsersIsWrittenWithAWordOnIt) {
  MainForm->Edit1->setText("10");
  QTest::mouseClick(MainForm->BitBtn3, Qt::LeftButton);
  SaveAs("fast.gif");
  WaitForTheExport();
  EXPECT_TRUE(system.messages.empty());
  ASSERT_EQ(system.informations.size(), 1u);
  EXPECT_EQ(system.informations[0].title, "Flipstrip");
  EXPECT_TRUE(system.informations[0].text.contains("20 мс")) << system.informations[0].text.toStdString();
  EXPECT_EQ(FilesInTheFolder(), QStringList{"fast.gif"});

  // Frames of 10 ms or less browsers play at 100 ms in any format.
  system.informations.clear();
  SaveAs("fast.webp");
  WaitForTheExport();
  ASSERT_EQ(system.informations.size(), 1u);
  EXPECT_TRUE(system.informations[0].text.contains("100 мс")) << system.informations[0].text.toStdString();
}

class LongAnimationSaving : public AnimationSaving {
 protected:
  // 64 cells of 256 × 256 of noise at 4×: libwebp takes seconds over them, long enough to show the
  // progress window at once and to stop the export before the end. Returns once the window shows.
  void StartALongExport() {
    QImage noise(64 * 256, 256, QImage::Format_RGB32);
    QRandomGenerator random(19);
    for (int y = 0; y < noise.height(); ++y)
      for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate() | 0xFF000000u);
    ASSERT_TRUE(noise.save(folder.filePath("noise.bmp"), "BMP"));
    MainForm->OpenStrip(folder.filePath("noise.bmp").toStdString());
    WaitForTheLoad();
    MainForm->EWidth->setText("256");
    MainForm->EHeight->setText("256");
    QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
    MainForm->GameBox->SetZoom(4);
    MainForm->Saving().Progress().SetDelay(0);

    SaveAs("noise.webp");
    ASSERT_TRUE(MainForm->Saving().Running()) << "the write runs on a worker; the handler has returned";
    EXPECT_FALSE(MainForm->SaveAnimationItem->isEnabled()) << "one export at a time";
    ASSERT_TRUE(QTest::qWaitFor([] {
      const QProgressDialog* window = MainForm->Saving().Progress().Window();
      return (window && window->isVisible()) || !MainForm->Saving().Running();
    }, 60000));
    ASSERT_TRUE(MainForm->Saving().Running()) << "the export ended before its progress window could show";
  }
  // Once the export has stopped: nothing of it is left, nor any box.
  void ExpectNothingLeft() {
    WaitForTheExport();
    EXPECT_TRUE(system.messages.empty());
    EXPECT_EQ(FilesInTheFolder(), QStringList{"noise.bmp"});
  }
};

TEST_F(LongAnimationSaving, ShowsItsProgressAndItsCancelLeavesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartALongExport());
  const QProgressDialog& window = *MainForm->Saving().Progress().Window();
  EXPECT_EQ(window.windowTitle(), "Сохранение анимации");
  EXPECT_EQ(window.labelText(), "Сохранение «noise.webp»…");
  EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "playback goes on";
  QPushButton* cancel = window.findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Отмена");
  QTest::mouseClick(cancel, Qt::LeftButton);
  WaitForTheExport();

  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(FilesInTheFolder(), QStringList{"noise.bmp"});
  EXPECT_TRUE(MainForm->SaveAnimationItem->isEnabled());
}

// As a window manager asks, through the window system: the progress window leaves the main window
// free to take the request.
TEST_F(LongAnimationSaving, ClosingTheWindowStopsTheExportAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartALongExport());
  EXPECT_TRUE(QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
      MainForm->windowHandle()));
  EXPECT_FALSE(MainForm->isVisible());
  ExpectNothingLeft();
}

// A real SIGTERM, caught as the program catches it: the window closes as above, and the signal is
// kept for the program to end by once the windows are gone.
TEST_F(LongAnimationSaving, ATerminationSignalStopsTheExportAndClosesTheWindow) {
  const InterruptSignals interrupts;
  const ClosingOnInterrupt closing(interrupts, *MainForm);
  ASSERT_NO_FATAL_FAILURE(StartALongExport());
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_TRUE(QTest::qWaitFor([] { return !MainForm->isVisible(); }, 10000)) << "the window stayed";
  EXPECT_EQ(interrupts.Caught(), SIGTERM);
  ExpectNothingLeft();
}

TEST_F(AnimationSaving, TheOpenedStripIsNotReplacedByItsAnimation) {
  const QString strip = WriteStrip(58, 29, "strip.gif");  // a BMP, whatever its name says
  MainForm->OpenStrip(strip.toStdString());
  WaitForTheLoad();
  const QByteArray before = ReadWhole(strip);
  QFile::link(strip, folder.filePath("link.gif"));
  for (const QString& name : {QStringLiteral("strip.gif"), QStringLiteral("link.gif")})
    ExpectRefusedAsTheStrip(name);
  EXPECT_EQ(ReadWhole(strip), before);
  EXPECT_EQ(FilesInTheFolder(), (QStringList{"link.gif", "strip.gif"}));
  SaveAs("other.gif");
  WaitForTheExport();
  EXPECT_TRUE(FilesInTheFolder().contains("other.gif"));
}

// A sprite tool's data file is read with its picture: neither is replaced by the animation.
TEST_F(AnimationSaving, ADataFilesPictureIsNotReplacedByItsAnimation) {
  const QString picture = WriteStrip(58, 29, "strip.png");  // a BMP, whatever its name says
  const QString data = WriteFile("strip.json", R"({"frames":[{"filename":"a","frame":{"x":0,"y":0,"w":29,"h":29},
    "rotated":false,"trimmed":false,"spriteSourceSize":{"x":0,"y":0,"w":29,"h":29},"sourceSize":{"w":29,"h":29},
    "duration":100}],"meta":{"image":"strip.png"}})");
  MainForm->OpenStrip(data.toStdString());
  WaitForTheLoad();
  ASSERT_TRUE(Viewer.Sheet) << "opened as a sheet";
  const QByteArray before = ReadWhole(picture);
  for (const QString& name : {QStringLiteral("strip.png"), QStringLiteral("strip.json")})
    ExpectRefusedAsTheStrip(name);
  EXPECT_EQ(ReadWhole(picture), before);
  EXPECT_EQ(FilesInTheFolder(), (QStringList{"strip.json", "strip.png"}));
}

// The real dialog, as a user fills it in: a name without an extension takes the chosen filter's.
struct NameCase {
  std::string name;
  QString typed;
  QString filter;
  QString written;
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class SaveDialogName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveDialogName, IsTheOneToWrite) {
  const NameCase& row = GetParam();
  QTemporaryDir folder;
  TSaveDialog save(nullptr, "Сохранить анимацию");
  save.Filter = "GIF (*.gif)|*.gif|WebP (*.webp)|*.webp";
  QFileDialog& dialog = save.Dialog();
  dialog.setDirectory(folder.path());
  QTimer::singleShot(0, &dialog, [&] {
    dialog.selectNameFilter(row.filter);
    QLineEdit* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    name->setText(row.typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(QString::fromStdString(save.FileName), folder.filePath(row.written));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveDialogName,
    ::testing::Values(NameCase{"WithoutAnExtensionAsGif", "walk", "GIF (*.gif)", "walk.gif"},
                      NameCase{"WithoutAnExtensionAsWebp", "walk", "WebP (*.webp)", "walk.webp"},
                      NameCase{"WithAnExtensionKeepsIt", "walk.webp", "GIF (*.gif)", "walk.webp"},
                      NameCase{"WithAnotherExtensionKeepsItToo", "walk.v2", "WebP (*.webp)", "walk.v2"}),
    CaseName());

}  // namespace
}  // namespace flipstrip::testing
