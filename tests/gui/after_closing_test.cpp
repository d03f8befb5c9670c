// What a person does next, after a dialog, a box, a menu or a window closed, driven with real X
// input on a server of the test's own: each flow ends by clicking "Ширина спрайта" and typing a
// width, then clicking "Пуск / Стоп", and passes only when both work and nothing but the main window
// is left on screen or holding the keyboard. The dialog's name field is typed into key by key, so
// Qt's completion list opens under it as it does for a person.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <ostream>
#include <string>

#include "engine/viewer_state.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "tests/gui/started_program.h"
#include "tests/gui/x_input.h"

namespace flipstrip::testing {
namespace {

// The strip the flows open, and a file of the same kind that is no picture.
constexpr QSize kStripSize(90, 30);
const char kStrip[] = "walk.bmp";
const char kBroken[] = "broken.bmp";
// The width each flow types in the end: 5 cells of the strip, 30 of the sample.
const char kTypedWidth[] = "17";

QImage StripPicture() {
  QImage strip(kStripSize, QImage::Format_RGB32);
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) strip.setPixel(x, y, qRgb(x * 2, y * 8, 200));
  return strip;
}

QImage SamplePicture() { return QImage(":/images/sample_strip.bmp").convertToFormat(QImage::Format_RGB32); }

// The folder of the strips, for the flows to type its paths.
const QTemporaryDir* stripFolder = nullptr;
QString PathOf(const QString& name) { return stripFolder->filePath(name); }

// A window the server has mapped, which input can reach.
bool OnScreen(const QWidget* window) {
  return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

QFileDialog& Dialog() { return MainForm->OpenPictureDialog1.Dialog(); }
QLineEdit& NameField() { return *Dialog().findChild<QLineEdit*>("fileNameEdit"); }
QPushButton& DialogButton(QDialogButtonBox::StandardButton which) {
  return *Dialog().findChild<QDialogButtonBox*>("buttonBox")->button(which);
}
// The file list of the dialog, in whichever of its two views it shows.
QAbstractItemView* FileList() {
  for (const char* name : {"listView", "treeView"})
    if (auto* view = Dialog().findChild<QAbstractItemView*>(name); view && view->isVisible()) return view;
  return nullptr;
}
QModelIndex EntryOf(const QAbstractItemView& view, const QString& name) {
  const QAbstractItemModel& model = *view.model();
  for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
    const QModelIndex entry = model.index(row, 0, view.rootIndex());
    if (entry.data().toString() == name) return entry;
  }
  return {};
}

bool ListShows() {
  QWidget* popup = QApplication::activePopupWidget();
  return OnScreen(popup) && popup->focusProxy() == &NameField();
}
bool DialogWaitsInItsNameField() { return OnScreen(&Dialog()) && Dialog().isActiveWindow() && NameField().hasFocus(); }

Steps Wait(std::string what, std::function<bool()> until) { return {{std::move(what), nullptr, std::move(until)}}; }
Steps Press(const QString& key) {
  return {{key.toStdString(), [key] { PressKeys({key}); }, nullptr}};
}

// Chooses an item of the main window's menu, opening the menu by its title.
Steps ChooseFromTheMenuBar(QMenu* menu, QAction* item, std::string what, std::function<bool()> until) {
  return Steps{
      {"the menu opens",
       [menu] { ClickAt(*MainForm->menuBar(), MainForm->menuBar()->actionGeometry(menu->menuAction()).center()); },
       [menu] { return OnScreen(menu); }},
      {std::move(what), [menu, item] { ClickAt(*menu, menu->actionGeometry(item).center()); }, std::move(until)}};
}

Steps OpenTheDialog() {
  return ChooseFromTheMenuBar(MainForm->N1, MainForm->N2, "\"Открыть\" shows the dialog, waiting in its name field",
                              DialogWaitsInItsNameField);
}

// Types a path over whatever the name field holds; the completion list opens below it.
Steps TypeAndSeeTheList(const QString& path) {
  return Steps{{"the name field takes the path",
                [path] {
                  PressKeys({"ctrl+a"});
                  TypeText(path);
                },
                [path] { return NameField().text() == path; }}} +
         Wait("the completion list shows", ListShows);
}

Steps DialogCloses() {
  return Wait("the dialog closes", [] { return !Dialog().isVisible(); });
}

Steps CloseTheList() {
  return Press("Escape") + Wait("the list closes, the dialog waits",
                                [] { return !QApplication::activePopupWidget() && DialogWaitsInItsNameField(); });
}

Steps Click(std::string what, std::function<QWidget*()> widget, std::function<bool()> until) {
  return {{std::move(what), [widget] { ClickAt(*widget(), widget()->rect().center()); }, std::move(until)}};
}

// Return on a folder's name takes the dialog there, and its list must not stay over the files.
Steps GoIntoTheStripFolder() {
  return TypeAndSeeTheList(stripFolder->path()) + Press("Return") +
         Wait("the list closes, the dialog waits in the folder", [] {
           return !QApplication::activePopupWidget() && DialogWaitsInItsNameField() &&
                  Dialog().directory().path() == stripFolder->path();
         });
}

Steps DoubleClickTheStripInTheFileList() {
  return Wait("the file list shows the strip", [] { return FileList() && EntryOf(*FileList(), kStrip).isValid(); }) +
         Steps{{"a double-click on the strip",
                [] {
                  QAbstractItemView& view = *FileList();
                  DoubleClickAt(*view.viewport(), view.visualRect(EntryOf(view, kStrip)).center());
                },
                nullptr}} +
         DialogCloses();
}

Steps CloseTheErrorBoxWithReturn() {
  return Wait("the error box takes the keyboard",
              [] {
                QWidget* box = QApplication::activeModalWidget();
                return qobject_cast<QMessageBox*>(box) && OnScreen(box) && box->isActiveWindow();
              }) +
         Press("Return") + Wait("the error box closes", [] { return !QApplication::activeModalWidget(); });
}

Steps RightClickAndEscape(std::string what, QWidget* widget) {
  return Steps{{std::move(what), [widget] { ClickAt(*widget, widget->rect().center(), 3); },
                [] { return OnScreen(qobject_cast<QMenu*>(QApplication::activePopupWidget())); }}} +
         Press("Escape") + Wait("the menu closes", [] { return !QApplication::activePopupWidget(); });
}

Steps CloseByItsCloseBox(QWidget* window) {
  return Wait("the window takes the keyboard", [window] { return OnScreen(window) && window->isActiveWindow(); }) +
         Press("alt+F4") + Wait("the window closes", [window] { return !window->isVisible(); });
}

// The program's visible windows other than the main one, by their classes.
QStringList StrayWindows() {
  QStringList stray;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != MainForm && window->isVisible()) stray << window->metaObject()->className();
  return stray;
}

Steps NothingButTheMainWindowShows() {
  return Wait("no window but the main one shows, to Qt and on the screen, nor holds the keyboard", [] {
    QWidget* keyboard = QApplication::focusWidget();
    return StrayWindows().isEmpty() && (!keyboard || keyboard->window() == MainForm) &&
           VisibleWindowsOfThisProgram() == QStringList{QString::number(MainForm->winId())};
  });
}

// What every flow ends with: a look at the screen, the next click and typing, and another look.
Steps TypeAWidthAndStart() {
  return Wait("the load has ended", [] { return !MainForm->Loading(); }) + NothingButTheMainWindowShows() +
         Click(
             "a click gives \"Ширина спрайта\" the keyboard", [] { return MainForm->EWidth; },
             [] { return MainForm->EWidth->hasFocus(); }) +
         Steps{{"the typed width shows in the field",
                [] {
                  PressKeys({"BackSpace"});  // empties the field
                  TypeText(kTypedWidth);
                },
                [] { return MainForm->EWidth->text() == kTypedWidth; }}} +
         Click(
             "\"Пуск / Стоп\" starts playback", [] { return MainForm->BitBtn2; },
             [] { return MainForm->Timer_Game.Enabled(); }) +
         NothingButTheMainWindowShows();
}

struct Flow {
  std::string name;
  std::function<Steps()> steps;  // made once the windows and the strips exist
  bool opensTheStrip;
};

std::ostream& operator<<(std::ostream& out, const Flow& flow) { return out << flow.name; }

const Flow kFlows[] = {
    {"ReturnWithTheListOpen",
     [] { return OpenTheDialog() + TypeAndSeeTheList(PathOf(kStrip)) + Press("Return") + DialogCloses(); }, true},
    {"ReturnWithTheListClosed",
     [] {
       return OpenTheDialog() + TypeAndSeeTheList(PathOf(kStrip)) + CloseTheList() + Press("Return") + DialogCloses();
     },
     true},
    {"TheOpenButton",
     [] {
       return OpenTheDialog() + TypeAndSeeTheList(PathOf(kStrip)) + CloseTheList() +
              Click(
                  "\"Открыть\" is clicked", [] { return &DialogButton(QDialogButtonBox::Open); }, nullptr) +
              DialogCloses();
     },
     true},
    {"DoubleClickInTheFolderReturnWentInto",
     [] { return OpenTheDialog() + GoIntoTheStripFolder() + DoubleClickTheStripInTheFileList(); }, true},
    // The dialog kept for the run opens again in the folder the user went into.
    {"DoubleClickWhereTheDialogWasLeft",
     [] {
       return OpenTheDialog() + GoIntoTheStripFolder() + Press("Escape") + DialogCloses() + OpenTheDialog() +
              DoubleClickTheStripInTheFileList();
     },
     true},
    {"TheCancelButton",
     [] {
       return OpenTheDialog() + TypeAndSeeTheList(PathOf(kStrip)) + CloseTheList() +
              Click(
                  "\"Отмена\" is clicked", [] { return &DialogButton(QDialogButtonBox::Cancel); }, nullptr) +
              DialogCloses();
     },
     false},
    // The first Escape closes only the list.
    {"EscapeTwice",
     [] {
       return OpenTheDialog() + TypeAndSeeTheList(PathOf(kStrip)) + CloseTheList() + Press("Escape") + DialogCloses();
     },
     false},
    {"TheErrorBoxClosedWithReturn",
     [] {
       return OpenTheDialog() + TypeAndSeeTheList(PathOf(kBroken)) + Press("Return") + CloseTheErrorBoxWithReturn();
     },
     false},
    // Typed without a click: the field keeps the keyboard the right click gave it.
    {"TheFieldsMenuDismissedWithEscape",
     [] {
       return RightClickAndEscape("the field's own menu opens", MainForm->EWidth) +
              Steps{{"the digit typed next shows in the field",
                     [] {
                       PressKeys({"BackSpace", "3"});
                     },
                     [] { return MainForm->EWidth->text() == "3"; }}};
     },
     false},
    {"TheZoomMenuDismissedWithEscape", [] { return RightClickAndEscape("the zoom menu opens", MainForm->GameBox); },
     false},
    // Without a window manager these windows have no close box to close them by.
    {"TheAuthorWindowClosedUnderAWindowManager",
     [] {
       return ChooseFromTheMenuBar(MainForm->N5, MainForm->N6, "\"Автор\" shows its window",
                                   [] { return OnScreen(FAvtor); }) +
              CloseByItsCloseBox(FAvtor);
     },
     false},
    {"TheAboutWindowClosedUnderAWindowManager",
     [] {
       return ChooseFromTheMenuBar(MainForm->N5, MainForm->N7, "\"О Программе\" shows its window",
                                   [] { return OnScreen(FOProgramme); }) +
              CloseByItsCloseBox(FOProgramme);
     },
     false},
};

// The program on the X server with the desktop's real actions: its own dialogs, boxes and menus.
class AfterClosing : public StartedProgram, public ::testing::WithParamInterface<Flow> {
 protected:
  AfterClosing() {
    SetSystemActions(nullptr);
    stripFolder = &folder;
    EXPECT_TRUE(StripPicture().save(PathOf(kStrip), "BMP"));
    QFile broken(PathOf(kBroken));
    EXPECT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("BM, but no bitmap") > 0);
  }
  ~AfterClosing() override { stripFolder = nullptr; }

  QTemporaryDir folder;
};

TEST_P(AfterClosing, TheNextClickAndTypingWork) {
  Perform(GetParam().steps() + TypeAWidthAndStart());

  const QImage strip = GetParam().opensTheStrip ? StripPicture() : SamplePicture();
  EXPECT_EQ(QSize(Viewer.StripWidth, Viewer.StripHeight), strip.size());
  EXPECT_EQ(MainForm->Image->grab().toImage().convertToFormat(QImage::Format_RGB32), strip);
  EXPECT_EQ(MainForm->EWidth->text(), QString(kTypedWidth));
  EXPECT_EQ(MainForm->Lkol->text(), QString(GetParam().opensTheStrip ? "5" : "30")) << "cells of the typed width";
  EXPECT_EQ(StrayWindows(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(, AfterClosing, ::testing::ValuesIn(kFlows), CaseName{});

}  // namespace
}  // namespace flipstrip::testing
