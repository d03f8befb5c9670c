// The program as it runs natively on a Wayland desktop, under weston shown in an X server of the
// test's own: real keys and clicks go into the X server, weston passes them to the program, and
// wl-copy puts what is pasted on the Wayland clipboard. Paste reads the clipboard as the user's own
// action asks, with the window focused; the open dialog is typed into as on X. Wayland lets a
// program neither place its windows nor move the pointer: nothing here expects either.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>

#include "engine/viewer_state.h"
#include "tests/gui/started_program.h"
#include "tests/gui/x_input.h"

namespace flipstrip::testing {
namespace {

QImage StripPicture(int width) {
  QImage strip(width, 30, QImage::Format_RGB32);
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) strip.setPixel(x, y, qRgb(x * 3 % 256, y * 8, 90));
  return strip;
}

bool OnScreen(const QWidget* window) {
  return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

// Puts the file's bytes on the Wayland clipboard as type, as a program that copies does: wl-copy
// stays behind to serve them.
void CopyWithWlCopy(const QString& type, const QString& file) {
  QProcess copy;
  copy.setStandardInputFile(file);
  copy.start("wl-copy", {"--type", type});
  ASSERT_TRUE(copy.waitForFinished(10000));
  ASSERT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
}

QFileDialog& Dialog() { return MainForm->OpenPictureDialog1.Dialog(); }
QLineEdit& NameField() { return *Dialog().findChild<QLineEdit*>("fileNameEdit"); }

Steps Wait(std::string what, std::function<bool()> until) { return {{std::move(what), nullptr, std::move(until)}}; }
Steps Press(const QString& keys) {
  return {{keys.toStdString(), [keys] { PressKeys({keys}); }, nullptr}};
}

// The main window takes the keyboard once weston shows it: a person's keys reach it.
Steps TheWindowHasTheKeyboard() {
  return Wait("the main window is shown and has the keyboard",
              [] { return OnScreen(MainForm) && MainForm->isActiveWindow(); });
}

Steps PasteWithCtrlV(std::string what, std::function<bool()> until) {
  return TheWindowHasTheKeyboard() + Steps{{"Ctrl+V", [] {
                                              MainForm->BitBtn2->setFocus();
                                              PressKeys({"ctrl+v"});
                                            },
                                            nullptr}} +
         Wait(std::move(what), std::move(until));
}

class OnWayland : public StartedProgram {
 protected:
  OnWayland() {
    SetSystemActions(nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), "wayland");
  }

  QString Write(const QString& name, const QImage& picture, const char* format) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(picture.save(path, format));
    return path;
  }

  QTemporaryDir folder;
};

void ExpectTheStripIs(const QImage& picture) {
  ASSERT_EQ(QSize(Viewer.StripWidth, Viewer.StripHeight), picture.size());
  EXPECT_EQ(MainForm->Image->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(OnWayland, APngCopiedWithWlCopyIsPastedWithCtrlV) {
  const QImage picture = StripPicture(150);
  CopyWithWlCopy("image/png", Write("copied.png", picture, "PNG"));
  Perform(PasteWithCtrlV("the pasted picture is the strip",
                         [] { return !MainForm->Loading() && Viewer.StripWidth == 150; }));
  ExpectTheStripIs(picture);
  EXPECT_EQ(MainForm->windowTitle(), "Flipstrip (v1.0) — из буфера обмена");
  EXPECT_TRUE(MainForm->Loader().Watch().File().isEmpty());
}

TEST_F(OnWayland, AFileCopiedAsAnAddressIsPastedAsThatFile) {
  const QImage picture = StripPicture(120);
  const QString path = Write("walk.bmp", picture, "BMP");
  QFile list(folder.filePath("list"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(QUrl::fromLocalFile(path).toEncoded() + "\r\n");
  list.close();
  CopyWithWlCopy("text/uri-list", list.fileName());
  Perform(PasteWithCtrlV("the copied file is the strip", [] { return !MainForm->Loading() && Viewer.StripWidth == 120; }));
  ExpectTheStripIs(picture);
  EXPECT_EQ(MainForm->Loader().Watch().File(), path);
}

TEST_F(OnWayland, ABadPictureIsRefusedInABoxThatReturnCloses) {
  QFile bad(folder.filePath("bad.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\x89PNG\r\n\x1A\n and nothing more");
  bad.close();
  CopyWithWlCopy("image/png", bad.fileName());
  Perform(PasteWithCtrlV("the error box takes the keyboard",
                         [] {
                           QWidget* box = QApplication::activeModalWidget();
                           return qobject_cast<QMessageBox*>(box) && OnScreen(box) && box->isActiveWindow();
                         }) +
          Press("Return") + Wait("the error box closes", [] { return !QApplication::activeModalWidget(); }));
  EXPECT_EQ(Viewer.StripWidth, 524) << "the sample is kept";
}

// The menu is clicked where weston shows it, found by hovering; the dialog is then typed into.
TEST_F(OnWayland, TheOpenDialogIsTypedIntoAsOnX) {
  const QImage picture = StripPicture(90);
  const QString path = Write("typed.bmp", picture, "BMP");
  Perform(TheWindowHasTheKeyboard());
  ASSERT_TRUE(FindOnTheXServer(*MainForm)) << "the pointer never reached the main window";
  QMenu* menu = MainForm->N1;
  Perform(Steps{{"the menu opens",
                 [menu] { ClickAt(*MainForm->menuBar(), MainForm->menuBar()->actionGeometry(menu->menuAction()).center()); },
                 [menu] { return OnScreen(menu); }},
                {"\"Открыть\" shows the dialog, waiting in its name field",
                 [menu] { ClickAt(*menu, menu->actionGeometry(MainForm->N2).center()); },
                 [] { return OnScreen(&Dialog()) && Dialog().isActiveWindow() && NameField().hasFocus(); }},
                {"the name field takes the path",
                 [path] {
                   PressKeys({"ctrl+a"});
                   TypeText(path);
                 },
                 [path] { return NameField().text() == path; }}} +
          Press("Return") + Wait("the dialog closes and the strip loads", [] {
            return !Dialog().isVisible() && !MainForm->Loading() && Viewer.StripWidth == 90;
          }));
  SetPlaceOnTheXServer({});
  ExpectTheStripIs(picture);
}

}  // namespace
}  // namespace flipstrip::testing
