// A file dropped on the window: one local file is taken, and opens as if chosen in the dialog (one
// of the opening routes); a picture dragged out of a browser is taken to say that it must be saved
// first, never fetched; anything else is refused as the drag enters.
#include <QDragEnterEvent>
#include <QDropEvent>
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

std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

// What the window answers a drag entering it with.
bool TakesTheDrag(const QMimeData& data) {
  QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(MainForm, &enter);
  return enter.isAccepted();
}

void Drop(const QMimeData& data) {
  QDropEvent drop(QPointF(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(MainForm, &drop);
}

using Dropping = PlayingProgram;

struct RefusedDrag {
  std::string name;
  QList<QUrl> urls;
  friend void PrintTo(const RefusedDrag& c, std::ostream* out) { *out << c.name; }
};

class RefusedDrop : public Dropping, public ::testing::WithParamInterface<RefusedDrag> {};

TEST_P(RefusedDrop, IsShownAsRefusedAndChangesNothing) {
  QList<QUrl> urls = GetParam().urls;
  for (QUrl& url : urls)
    if (url.scheme() == "file") url = QUrl::fromLocalFile(WriteStrip(30, 30, url.fileName()));
  const auto data = Urls(urls);
  EXPECT_FALSE(TakesTheDrag(*data));
  Drop(*data);
  EXPECT_FALSE(MainForm->Loading());
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(Viewer.StripWidth, 524);
  EXPECT_TRUE(MainForm->Timer_Game.Enabled()) << "playback goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Drags, RefusedDrop,
    ::testing::Values(RefusedDrag{"TwoFiles", {QUrl("file:///a.bmp"), QUrl("file:///b.bmp")}},
                      RefusedDrag{"OtherAddress", {QUrl("mailto:someone@example.org")}}, RefusedDrag{"Nothing", {}}),
    [](const auto& info) { return info.param.name; });

// A browser drags an image out as its address, in either of its forms.
TEST_F(Dropping, APictureFromTheWebIsTakenAndToldToBeSavedFirst) {
  const QString address = "https://example.org/sprites/walk.png";
  auto listed = Urls({QUrl(address)});
  auto mozilla = std::make_unique<QMimeData>();
  const QString text = address + "\nWalk cycle";
  mozilla->setData("text/x-moz-url", QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
  for (const QMimeData* data : {listed.get(), mozilla.get()}) {
    system.messages.clear();
    EXPECT_TRUE(TakesTheDrag(*data));
    Drop(*data);
    QTest::qWait(10);
    ASSERT_EQ(system.messages.size(), 1u) << data->formats().join(", ").toStdString();
    EXPECT_EQ(system.messages[0].text, "Картинка из интернета (" + address +
                                           ") не открывается по адресу: сохраните её в файл и откройте этот файл.");
    EXPECT_FALSE(MainForm->Loading()) << "nothing is fetched";
    EXPECT_EQ(Viewer.StripWidth, 524);
    EXPECT_TRUE(MainForm->Timer_Game.Enabled());
  }
}

TEST_F(Dropping, AFileAddressOpensAsTheFile) {
  const QString path = WriteStrip(90, 30, "dropped.bmp");
  const auto data = Urls({QUrl("file://" + path)});
  EXPECT_TRUE(TakesTheDrag(*data));
  Drop(*data);
  WaitForTheLoad();
  EXPECT_TRUE(system.messages.empty());
  EXPECT_EQ(Viewer.StripWidth, 90);
  EXPECT_EQ(MainForm->Loader().Watch().File(), path);
}

TEST_F(Dropping, NothingIsTakenWhileALoadRuns) {
  MainForm->OpenStrip(WriteLargeStrip(8192, 2048, qRgb(1, 2, 3)).toStdString());
  ASSERT_TRUE(MainForm->Loading());
  const auto data = Urls({QUrl::fromLocalFile(WriteStrip(30, 30, "other.bmp"))});
  EXPECT_FALSE(TakesTheDrag(*data));
  WaitForTheLoad();
  EXPECT_EQ(Viewer.StripWidth, 8192);
}

}  // namespace
}  // namespace flipstrip::testing
