// File names in the system's bytes, both ways: a name that is no valid UTF-8 (a Latin-1 "é", byte
// 0xE9) opens, is followed, and is written under its own bytes, not under Qt's stand-in character.
#include "platform/qt/file_names.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/dropped_file.h"
#include "engine/viewer_state.h"
#include "tests/gui/playing_program.h"

namespace flipstrip::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileNames, EveryNameComesBackByteForByte) {
  const std::string names[] = {
      "walk.png", "/home/me/caf\xC3\xA9.png", "caf\xE9.png", "\xFF\xFE", "\xE9", "\xF0\x9F\x98\x80 smile.bmp",
      "half \xE2\x82", "overlong \xC0\xAF", "surrogate \xED\xA0\x80", "\xED\xB3\xA9",
  };
  for (const std::string& name : names) EXPECT_EQ(FileNameBytes(FileNameText(name)), name) << name;
  // Valid names read as Qt reads them; an odd byte stands alone, beside its neighbours.
  EXPECT_EQ(FileNameText("/home/me/caf\xC3\xA9.png"), QStringLiteral("/home/me/café.png"));
  EXPECT_EQ(FileNameText("caf\xE9.png"), QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".png"));
  EXPECT_EQ(FileNameBytes(QStringLiteral("café 😀")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(FileNames, ADroppedAddressKeepsItsBytes) {
  QMimeData latin1;
  latin1.setUrls({QUrl(QStringLiteral("file:///tmp/caf%E9.png"))});
  EXPECT_EQ(NamedFileIn(latin1).kind, NamedFile::Kind::kLocal);
  EXPECT_EQ(NamedFileIn(latin1).name, "/tmp/caf\xE9.png");
  QMimeData utf8;
  utf8.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/café 1.png"))});
  EXPECT_EQ(NamedFileIn(utf8).name, "/tmp/caf\xC3\xA9 1.png");
}

class FileNamesInTheWindow : public PlayingProgram {
 protected:
  // Qt's own removal of the folder cannot name what it finds in it.
  ~FileNamesInTheWindow() override {
    for (const fs::directory_entry& entry : fs::directory_iterator(FileNameBytes(folder.path()))) fs::remove(entry);
  }

  // A strip of width × 29 under the name in the test's folder, given in bytes.
  std::string WriteStripNamed(const std::string& name, int width) {
    const std::string path = FileNameBytes(folder.path()) + "/" + name;
    const QString plain = WriteStrip(width, 29, "plain.bmp");
    EXPECT_EQ(std::rename(FileNameBytes(plain).c_str(), path.c_str()), 0);
    return path;
  }
};

TEST_F(FileNamesInTheWindow, AStripOfALatin1NameOpensAndIsFollowed) {
  const std::string path = WriteStripNamed("caf\xE9.bmp", 58);
  MainForm->OpenStrip(path);
  WaitForTheLoad();
  EXPECT_TRUE(system.messages.empty()) << system.messages[0].text.toStdString();
  EXPECT_EQ(Viewer.StripWidth, 58);
  EXPECT_EQ(MainForm->Loader().StripFile(), path);
  EXPECT_EQ(MainForm->Loader().Watch().Path(), path);

  // An editor's save by rename, which the folder's watch tells of.
  const std::string saved = WriteStripNamed("saving.tmp", 87);
  ASSERT_EQ(std::rename(saved.c_str(), path.c_str()), 0);
  EXPECT_TRUE(QTest::qWaitFor([] { return Viewer.StripWidth == 87; }, 10000)) << "the save was not followed";
}

TEST_F(FileNamesInTheWindow, AnAnimationIsSavedUnderTheBytesChosen) {
  const std::string path = FileNameBytes(folder.path()) + "/caf\xE9.gif";
  system.chosenFile = FileNameText(path);
  system.menuChoice = QStringList{QStringLiteral("Сохранить анимацию…")};
  ContextMenu(*MainForm->GameBox);
  ASSERT_TRUE(QTest::qWaitFor([] { return !MainForm->Saving().Running(); }, 60000));
  EXPECT_TRUE(system.messages.empty());
  EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace flipstrip::testing
