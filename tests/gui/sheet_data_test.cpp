// A sprite tool's data file opened in the window: its sheet plays frame for frame, each for its own
// duration; its tags are chosen in the strip view's menu; a save of either file shows while playing;
// a bad file changes nothing.
#include <QFile>
#include <QImage>
#include <QTest>
#include <string>
#include <vector>

#include "engine/viewer_state.h"
#include "platform/qt/file_names.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

// An upper bound only: qWaitFor returns as soon as its condition holds, so a long bound costs
// nothing when the watcher reloads quickly.
constexpr int kGenerousMs = 10000;
// Must agree with the literal 8 and 6 that Data writes into every frame's rectangle and sizes.
constexpr int kW = 8, kH = 6;

// Four frames of 8 × 6 side by side, each of one colour of the palette given.
QImage Frames(const std::vector<QRgb>& colours) {
  // One frame per colour side by side, so four colours give a 32 × 6 picture, the StripWidth the
  // first test expects.
  QImage image(kW * int(colours.size()), kH, QImage::Format_RGB32);
  for (int f = 0; f < int(colours.size()); ++f)
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) image.setPixel(f * kW + x, y, colours[std::size_t(f)]);
  return image;
}
// Each frame gets a distinct colour so pixel (2, 2) tells which frame was drawn; kOtherColours
// shares none with these, so a reloaded picture is recognisable.
const std::vector<QRgb> kColours{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0)};
const std::vector<QRgb> kOtherColours{qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90), qRgb(100, 110, 120)};

// Aseprite's hash layout over the four frames, frame f lasting 40 + 10 × f ms; tags as given.
QByteArray Data(const QString& tags, const QString& image = "sheet.png", int frames = 4) {
  // Frame f sits at x = 8 × f and lasts 40 + 10 × f ms, e.g. f = 2 gives x 16 and 60 ms; a comma
  // precedes every entry but the first.
  QString json = R"({"frames":{)";
  for (int f = 0; f < frames; ++f)
    json += QString(R"(%1"sheet %2.aseprite":{"frame":{"x":%3,"y":0,"w":8,"h":6},"rotated":false,"trimmed":false,)"
                    R"("spriteSourceSize":{"x":0,"y":0,"w":8,"h":6},"sourceSize":{"w":8,"h":6},"duration":%4})")
                .arg(f ? "," : "")
                .arg(f)
                .arg(f * kW)
                .arg(40 + 10 * f);
  // The tags text goes into the array as it stands, so callers pass whole JSON objects; with
  // frames = 5 the last frame starts at x 32, past the 32-wide picture.
  json += QString(R"(},"meta":{"image":"%1","frameTags":[%2]}})").arg(image, tags);
  return json.toUtf8();
}
// idle covers frames 0 and 1; walk's ping-pong over 1 to 3 plays 1 2 3 2, four ticks per cycle.
const QString kTags = R"({"name":"idle","from":0,"to":1,"direction":"forward"},)"
                      R"({"name":"walk","from":1,"to":3,"direction":"pingpong"})";

class SheetData : public PlayingProgram {
 protected:
  SheetData() {
    // The picture is saved before the data file is opened, since loading the data looks the
    // picture up.
    picture = folder.filePath("sheet.png");
    EXPECT_TRUE(Frames(kColours).save(picture, "PNG"));
    data = WriteFile("sheet.json", Data(kTags));
    OpenThroughTheDialog(data);
  }

  // Starts playback and gives, for each of count ticks, the colour drawn and how long it shows.
  std::vector<std::pair<QRgb, unsigned>> Played(int count) {
    // The play button is clicked only while the timer is off, so a later call carries on from
    // where the previous one stopped.
    if (!MainForm->Timer_Game.Enabled()) QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
    std::vector<std::pair<QRgb, unsigned>> played;
    for (int tick = 0; tick < count; ++tick) {
      DeliverTick();
      // The interval read after a tick is the duration of the frame that tick drew, e.g. frame 0
      // shows with 40.
      played.emplace_back(DrawingArea().pixel(2, 2), MainForm->Timer_Game.Interval());
    }
    return played;
  }

  void Rewrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncating in place keeps the same path, which the loader is watching.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  QString picture, data;
};

using Ticks = std::vector<std::pair<QRgb, unsigned>>;

TEST_F(SheetData, OpensAsItsSheetAndPlaysEveryFrameForItsDuration) {
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(Viewer.StripWidth, 4 * kW);
  EXPECT_EQ(MainForm->EWidth->text(), "8");
  EXPECT_EQ(MainForm->EHeight->text(), "6");
  EXPECT_EQ(MainForm->Lkol->text(), "4");
  EXPECT_TRUE(MainForm->FileDurationsItem->isChecked());
  EXPECT_EQ(FileNameText(MainForm->Loader().Watch().Beside()), picture);
  // The fifth tick wraps back to frame 0 and its 40 ms.
  EXPECT_EQ(Played(5), (Ticks{{kColours[0], 40}, {kColours[1], 50}, {kColours[2], 60}, {kColours[3], 70},
                              {kColours[0], 40}}));
}

TEST_F(SheetData, ATagChosenFromTheStripViewsMenuPlaysFromItsFirstFrame) {
  ContextMenu(*MainForm->Image);
  // Items 8 to 12: a separator, the all-frames item, one item per tag in file order, and another
  // separator.
  EXPECT_EQ(system.menuItems.mid(8, 5), (QStringList{"", "Все кадры", "idle", "walk", ""}));
  EXPECT_EQ(system.menuChecked, (QStringList{"1×", "Все кадры"}));
  // Advancing first shows that choosing walk restarts at its first frame instead of continuing.
  Played(2);
  system.menuChoice = {"walk"};
  ContextMenu(*MainForm->Image);
  EXPECT_EQ(MainForm->Lkol->text(), "4") << "walk's ping-pong: 1 2 3 2";
  // Ping-pong 1 2 3 2, then the fifth tick starts the next cycle at frame 1.
  EXPECT_EQ(Played(5), (Ticks{{kColours[1], 50}, {kColours[2], 60}, {kColours[3], 70}, {kColours[2], 60},
                              {kColours[1], 50}}));
  system.menuChoice.clear();
  ContextMenu(*MainForm->Image);
  EXPECT_EQ(system.menuChecked, (QStringList{"1×", "walk"}));
}

TEST_F(SheetData, PausesFromTheFileGiveWayToThePauseAppliedOrUnchecked) {
  system.menuChoice = {"Паузы из файла"};
  ContextMenu(*MainForm->GameBox);
  const unsigned pause = Viewer.PauseMs;
  // With file pauses unchecked every frame shows for the viewer's own pause.
  EXPECT_EQ(Played(3), (Ticks{{kColours[0], pause}, {kColours[1], pause}, {kColours[2], pause}}));
  // menuChoice still names the same item, so this second menu checks it again and the durations
  // return, continuing at frame 3.
  ContextMenu(*MainForm->GameBox);
  EXPECT_EQ(Played(2), (Ticks{{kColours[3], 70}, {kColours[0], 40}}));
  MainForm->Edit1->setText("15");
  // Applying a typed pause unchecks file pauses, and 15 ms is used from the next tick.
  QTest::mouseClick(MainForm->BitBtn3, Qt::LeftButton);
  EXPECT_FALSE(MainForm->FileDurationsItem->isChecked());
  EXPECT_EQ(Played(2), (Ticks{{kColours[1], 15}, {kColours[2], 15}}));
}

TEST_F(SheetData, TheSizesOkReturnsToAGridOfThePicture) {
  // The sizes' OK drops the sheet: 8 × 6 cells over the 32 × 6 picture again make 4.
  QTest::mouseClick(MainForm->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(Viewer.Sheet, nullptr);
  EXPECT_EQ(MainForm->Lkol->text(), "4") << "a grid of 8 × 6 cells";
  ContextMenu(*MainForm->Image);
  EXPECT_FALSE(system.menuItems.contains("Все кадры"));
  EXPECT_FALSE(MainForm->FileDurationsItem->isEnabled());
  EXPECT_EQ(Played(2), (Ticks{{kColours[0], Viewer.PauseMs}, {kColours[1], Viewer.PauseMs}}));
}

TEST_F(SheetData, ASaveOfEitherFileShowsWhilePlaying) {
  system.menuChoice = {"walk"};
  ContextMenu(*MainForm->Image);
  Played(1);
  // Overwriting the watched picture should reload it while the timer keeps running and walk stays
  // chosen.
  ASSERT_TRUE(Frames(kOtherColours).save(picture, "PNG"));
  ASSERT_TRUE(QTest::qWaitFor([] { return QColor(Viewer.StripBitmap.PixelAt(0, 0)).rgb() == kOtherColours[0]; },
                              kGenerousMs))
      << "the picture's save was not loaded";
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_EQ(Viewer.Tag, "walk");
  DeliverTick();
  // Which frame the tick lands on after the reload isn't fixed, only that it comes from the new
  // picture.
  EXPECT_TRUE(std::find(kOtherColours.begin(), kOtherColours.end(), DrawingArea().pixel(2, 2)) != kOtherColours.end());

  // walk now frames 0 to 2, forward: kept by its name.
  Rewrite(data, Data(R"({"name":"walk","from":0,"to":2,"direction":"forward"})"));
  // A count of 3 shows the new walk (frames 0 to 2) was read.
  ASSERT_TRUE(QTest::qWaitFor([] { return Viewer.SpriteCount == 3; }, kGenerousMs)) << "the data's save was not loaded";
  EXPECT_EQ(Viewer.Tag, "walk");
  EXPECT_EQ(MainForm->Lkol->text(), "3");
  // No walk any more: every frame.
  Rewrite(data, Data(R"({"name":"idle","from":0,"to":1,"direction":"forward"})", "sheet.png", 3));
  ASSERT_TRUE(QTest::qWaitFor([] { return Viewer.SheetCycle.size() == 3 && !Viewer.Tag; }, kGenerousMs));
  EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  EXPECT_TRUE(system.messages.empty());
}

TEST_F(SheetData, ABadFileIsRefusedWithItsReasonAndChangesNothing) {
  system.menuChoice = {"walk"};
  ContextMenu(*MainForm->Image);
  struct Bad {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  // The lost case's message names both the picture the data gives and one named after the data
  // file.
  const QString missing = folder.filePath("gone.png");
  // outside: frame 4 begins past the picture; tag: 9 exceeds the last frame, 3; zero: only frame
  // 0's duration 40 becomes 0.
  const Bad bad[] = {
      {"text.json", "{ this is no JSON", "Sprite sheet data is not valid JSON."},
      {"atlas.json", R"({"textures":[{"image":"a.png","frames":[]}]})", "JSON file does not describe a sprite sheet."},
      {"outside.json", Data(kTags, "sheet.png", 5), "Frame 'sheet 4.aseprite' lies outside the sprite sheet's picture."},
      {"tag.json", Data(R"({"name":"run","from":2,"to":9,"direction":"forward"})"),
       "Tag 'run' lies outside the sprite sheet's frames."},
      {"zero.json", Data(kTags).replace("\"duration\":40", "\"duration\":0"),
       "Frame 'sheet 0.aseprite' has a duration outside 1 to 2147483647 ms."},
      {"lost.json", Data(kTags, "gone.png"),
       QString("Cannot find the sprite sheet's picture: neither %1 nor %2 exists.").arg(missing, folder.filePath("lost.png"))},
  };
  // Each bad file is opened after the previous one, and after each the walk tag, 4 sprites, the
  // old picture and the watched data file must all remain.
  for (const Bad& each : bad) {
    system.messages.clear();
    OpenThroughTheDialog(WriteFile(each.name, each.bytes));
    ASSERT_EQ(system.messages.size(), 1u) << each.name;
    EXPECT_EQ(system.messages[0].text, each.message) << each.name;
    EXPECT_EQ(Viewer.Tag, "walk") << each.name;
    EXPECT_EQ(Viewer.SpriteCount, 4) << each.name;
    EXPECT_EQ(QColor(Viewer.StripBitmap.PixelAt(0, 0)).rgb(), kColours[0]) << each.name;
    EXPECT_EQ(MainForm->Loader().Watch().File(), data) << each.name;
  }
}

}  // namespace
}  // namespace flipstrip::testing
