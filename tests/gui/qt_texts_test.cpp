// What Qt draws for the program on its own (the open dialog, the fields' context menu, menus,
// message boxes, tooltips) speaks the windows' language and uses their face.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <functional>
#include <memory>
#include <ostream>

#include "app/translation.h"
#include "forms/UAvtor.h"
#include "forms/UOProgramme.h"
#include "forms/USheetLayout.h"
#include "platform/exceptions.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/open_picture_dialog.h"
#include "platform/qt/system_actions.h"
#include "tests/gui/sheet_program.h"
#include "tests/gui/started_program.h"

namespace flipstrip::testing {
namespace {

// A text as it reads on screen: without the ampersands that mark a mnemonic, and in a menu without
// the shortcut after the tab, whose key names are the keyboard's own.
QString AsShown(const QString& text) {
  QString shown = text.section('\t', 0, 0);
  shown.replace("&&", QChar(0xE000)).remove('&').replace(QChar(0xE000), "&");
  return shown;
}

// Whether a text still has an English word in it: any Latin letter gives one away.
bool HasLatinLetter(const QString& text) {
  for (const QChar c : text)
    if (c.script() == QChar::Script_Latin) return true;
  return false;
}

// The texts of a list that are not Russian, leaving out what is the program's own (its file name
// filters) and file names, which stay as they are.
QStringList English(const QStringList& texts, const QStringList& ours = {}) {
  QStringList english;
  for (const QString& text : texts) {
    const QString shown = AsShown(text);
    if (ours.contains(shown) || QFileInfo::exists(shown)) continue;
    if (HasLatinLetter(shown)) english << shown;
  }
  return english;
}

// The texts of a window's visible labels, buttons (with their tooltips), combo boxes and header
// sections.
QStringList VisibleTexts(const QWidget& window) {
  QStringList texts;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    texts << widget->toolTip();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    if (const auto* header = qobject_cast<const QHeaderView*>(widget))
      for (int i = 0; i < header->count(); ++i)
        if (!header->isSectionHidden(i)) texts << header->model()->headerData(i, header->orientation()).toString();
  }
  texts.removeAll(QString());
  return texts;
}

// A menu's texts, its submenus' included.
QStringList MenuTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    texts << action->text();
    if (action->menu()) texts << MenuTexts(*action->menu());
  }
  return texts;
}

// While the real stop box is up: runs inspect on it, then closes it with its button.
void WithRealStopBox(const std::function<void(QMessageBox&)>& inspect) {
  SetSystemActions(nullptr);
  bool inspected = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    inspect(*box);
    inspected = true;
    box->button(QMessageBox::Ok)->click();
  });
  try {
    throw EConvertError("'x' is not a valid integer value");
  } catch (...) {
    ShowCurrentException();
  }
  EXPECT_TRUE(inspected);
}

using QtTexts = StartedProgram;

TEST_F(QtTexts, TheOpenDialogSpeaksRussianInBothItsViews) {
  QTemporaryDir folder;
  QImage strip(60, 20, QImage::Format_RGB32);
  strip.fill(Qt::white);
  ASSERT_TRUE(strip.save(folder.filePath("strip.bmp"), "BMP"));

  system.chosenFile.reset();
  MainForm->N2->trigger();  // puts the filters in place and is cancelled
  QFileDialog& dialog = MainForm->OpenPictureDialog1.Dialog();
  // The filters are the program's own texts, like "Bitmaps (*.bmp)".
  const QStringList ours = dialog.nameFilters();
  ASSERT_FALSE(ours.isEmpty());
  dialog.setDirectory(folder.path());
  dialog.selectFile(folder.filePath("strip.bmp"));
  for (const QFileDialog::ViewMode view : {QFileDialog::Detail, QFileDialog::List}) {
    dialog.setViewMode(view);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QStringList texts = VisibleTexts(dialog);
    EXPECT_GT(texts.size(), 10) << "the dialog's texts were found";
    EXPECT_EQ(English(texts, ours), QStringList()) << "view " << int(view);
    dialog.hide();
  }
}

TEST_F(QtTexts, TheOpenDialogCallsAFolderAFolderInRussian) {
  QTemporaryDir folder;
  ASSERT_TRUE(QDir(folder.path()).mkdir("кадры"));
  QFileDialog& dialog = MainForm->OpenPictureDialog1.Dialog();
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(folder.path());
  const auto* list = dialog.findChild<QTreeView*>();
  ASSERT_NE(list, nullptr);
  const QAbstractItemModel& files = *list->model();
  // The dialog reads the folder on a thread of its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return files.rowCount(list->rootIndex()) == 1; }));
  const int kind = 2;  // the column after the name and the size
  ASSERT_EQ(files.headerData(kind, Qt::Horizontal).toString(), QCoreApplication::translate("QFileSystemModel", "Type"));
  const QString folderKind = files.index(0, kind, list->rootIndex()).data().toString();
  EXPECT_FALSE(folderKind.isEmpty());
  EXPECT_EQ(English({folderKind}), QStringList());
}

TEST_F(QtTexts, AFieldsContextMenuSpeaksRussian) {
  for (QLineEdit* field : {MainForm->EWidth, MainForm->EHeight, MainForm->Edit1, MainForm->Edit2}) {
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    const QStringList texts = MenuTexts(*menu);
    EXPECT_GE(texts.size(), 7) << "undo, redo, cut, copy, paste, delete and select all";
    EXPECT_EQ(English(texts), QStringList()) << field->objectName().toStdString();
  }
}

TEST_F(QtTexts, TheStripViewsMenuAndTheSheetLayoutWindowSpeakRussian) {
  ContextMenu(*MainForm->Image);
  EXPECT_GE(system.menuItems.size(), 12) << "the factors, a separator and the sheet's items";
  EXPECT_EQ(English(system.menuItems), QStringList());
  WithTheLayoutWindow(system, [](QDialog& window) {
    QStringList texts = VisibleTexts(window);
    EXPECT_GE(texts.size(), 9) << "four labels, four hints and the button";
    EXPECT_EQ(English(texts << window.windowTitle()), QStringList());
  });
}

TEST_F(QtTexts, TheMessageBoxsButtonSpeaksRussian) {
  WithRealStopBox([](QMessageBox& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.buttons()) texts << button->text();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(English(texts), QStringList());
  });
}

TEST(QtTranslation, AMissingTranslationChangesNothingAndStopsNothing) {
  const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
  ASSERT_FALSE(HasLatinLetter(cancel)) << "the application loaded the translation at start-up";
  QTemporaryDir empty;
  EXPECT_FALSE(InstallQtTranslation(*QCoreApplication::instance(), empty.path()));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

// Everything Qt draws for the program is in the main window's face and size.
void ExpectTheWindowsFace(const QFont& font) {
  const QFont& designed = MainForm->font();
  EXPECT_EQ(font.toString(), designed.toString());
  EXPECT_EQ(QFontInfo(font).family(), QFontInfo(designed).family());
  EXPECT_EQ(QFontInfo(font).pixelSize(), QFontInfo(designed).pixelSize());
}

struct FontCase {
  const char* name;
  std::function<QFont()> font;
  friend void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }
};

class QtFont : public StartedProgram, public ::testing::WithParamInterface<FontCase> {};

TEST_P(QtFont, IsTheMainWindowsFont) { ExpectTheWindowsFace(GetParam().font()); }

INSTANTIATE_TEST_SUITE_P(
    Widgets, QtFont,
    ::testing::Values(FontCase{"AuthorWindow", [] { return FAvtor->font(); }},
                      FontCase{"AboutWindow", [] { return FOProgramme->font(); }},
                      FontCase{"Menu", [] { return MainForm->N1->font(); }},
                      FontCase{"ContextMenu",
                               [] {
                                 const std::unique_ptr<QMenu> menu(MainForm->EWidth->createStandardContextMenu());
                                 return menu->font();
                               }},
                      FontCase{"OpenDialog", [] { return MainForm->OpenPictureDialog1.Dialog().font(); }},
                      FontCase{"SheetLayoutWindow", [] { return MainForm->SheetLayoutWindow().font(); }},
                      FontCase{"SheetLayoutField", [] { return MainForm->SheetLayoutWindow().EGapX->font(); }},
                      FontCase{"ToolTip", [] { return QToolTip::font(); }}),
    CaseName());

// The face is named as the system has it, so Qt takes it at once: for a face the system lacks it
// first asks the system for a list of replacements for every script it meets.
TEST_F(QtTexts, TheWindowsFaceIsOneTheSystemHas) {
  const QFont& face = MainForm->font();
  EXPECT_FALSE(QFontDatabase::styles(face.family()).isEmpty()) << face.family().toStdString();
  EXPECT_EQ(QFontInfo(face).family(), face.family());
}

TEST_F(QtTexts, TheMessageBoxIsInTheMainWindowsFont) {
  WithRealStopBox([](QMessageBox& box) {
    ExpectTheWindowsFace(box.font());
    const auto* text = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(text, nullptr);
    ExpectTheWindowsFace(text->font());
    ExpectTheWindowsFace(box.button(QMessageBox::Ok)->font());
  });
}

}  // namespace
}  // namespace flipstrip::testing
