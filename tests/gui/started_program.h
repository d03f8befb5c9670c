#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

#include "forms/Flipstrip.h"
#include "forms/application_windows.h"
#include "platform/qt/system_actions.h"
#include "tests/gui/qt_printers.h"

namespace flipstrip::testing {

// Records what the windows asked of the desktop instead of doing it.
class RecordingSystem : public SystemActions {
 public:
  struct Box {
    QString title;
    QString text;
  };

  void Beep() override { ++beeps; }
  void OpenAddress(const QString& address) override { addresses << address; }
  // Notes the message, then runs whileMessageShows, as a box's own event loop would run events.
  void ShowStopMessage(const QString& title, const QString& text) override {
    messages.push_back({title, text});
    if (whileMessageShows) whileMessageShows();
  }
  void ShowInformation(const QString& title, const QString& text) override { informations.push_back({title, text}); }
  // Notes what the dialog offered, chooses filterToChoose in it when there is one, and answers
  // with chosenFile.
  std::optional<QString> ChooseFile(QFileDialog& dialog) override;
  // Answers with chosenColour, counting the dialogs shown.
  std::optional<QColor> ChooseColour(QColorDialog&) override {
    ++colourDialogs;
    return chosenColour;
  }
  // Chooses the action that menuChoice leads to and triggers it, as a click in a menu does, noting
  // what the menu offered.
  QAction* ChooseFromMenu(QMenu& menu, const QPoint& at) override;

  int beeps = 0;
  QStringList addresses;
  std::vector<Box> messages;      // the stop boxes
  std::vector<Box> informations;  // the boxes with the information icon, which are no failure
  std::function<void()> whileMessageShows;
  std::optional<QString> chosenFile;  // the answer to every file dialog; nothing is a cancel
  std::vector<QFileDialog*> fileDialogs;  // each dialog shown, in order
  QStringList shownFilters;           // the last dialog's filters
  QString selectedFilter;             // and the one chosen as it opened
  QString filterToChoose;             // the filter the user picks before answering; empty keeps it
  std::optional<QColor> chosenColour;  // the answer to every colour dialog; nothing is a cancel
  int colourDialogs = 0;
  // The captions that lead to the item to choose from every menu: those of the submenus it is in,
  // then its own. Empty, or leading nowhere, dismisses the menu.
  QStringList menuChoice;
  QStringList menuItems;              // the last menu's captions, "" for a separator
  QStringList menuChecked;            // and those that were checked
};

// Names a parameterised test after its case's name.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

// One tick, delivered the way the system delivers it: as the playback QTimer's timer event, and
// only while that timer runs.
void DeliverTick();
// Waits until the main window's load has ended and its outcome is shown.
void WaitForTheLoad();
// Puts text into a field the way pasting does, past the key filter.
void Paste(QLineEdit& field, const QString& text);
// Turns the mouse wheel over a widget by an angle (120 a notch, positive away from the user).
void Wheel(QWidget& over, int angle, Qt::KeyboardModifiers modifiers);
// Asks for a widget's context menu as a right click at its point (5, 5) does.
void ContextMenu(QWidget& over);

// Whether every pixel of an area of an image has the given colour.
bool AllPixelsAre(const QImage& image, const QRect& area, QRgb colour);

// What the drawing area shows now, the colour of its empty background, and whether it shows
// nothing but that.
QImage DrawingArea();
QRgb Background();
bool DrawingAreaIsEmpty();
// What the strip view shows now, whole.
QImage StripView();
// Cell i of the embedded sample strip, as the program's resources hold it.
QImage SampleCell(int i);

// The program as start-up leaves it: the viewer state at its initial values, the three windows
// made, the main window shown; the desktop's actions recorded.
class StartedProgram : public ::testing::Test {
 protected:
  StartedProgram();
  ~StartedProgram() override;

  RecordingSystem system;

 private:
  std::optional<ApplicationWindows> windows_;
};

}  // namespace flipstrip::testing
