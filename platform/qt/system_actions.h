#pragma once

#include <QString>
#include <optional>

class QAction;
class QColor;
class QColorDialog;
class QFileDialog;
class QMenu;
class QPoint;

namespace flipstrip {

// What the windows ask of the desktop that a test must be able to see without a person: the alert
// sound, a modal box, dialog or menu that waits for a click, and handing an address to the user's
// default program. The program uses the real ones; a test puts its own in force to observe them.
class SystemActions {
 public:
  virtual ~SystemActions() = default;

  // The system's alert sound.
  virtual void Beep();
  // Opens an address ("mailto:...", "http://...") with the user's default program for it. Whether
  // any program took it is not reported.
  virtual void OpenAddress(const QString& address);
  // A modal message box owned by the application, with the stop icon and a single OK button.
  virtual void ShowStopMessage(const QString& title, const QString& text);
  // The same with the information icon: news the user should have that is no failure.
  virtual void ShowInformation(const QString& title, const QString& text);
  // Runs a file dialog modally: the chosen file's path, or nothing when the user cancels.
  virtual std::optional<QString> ChooseFile(QFileDialog& dialog);
  // Runs a colour dialog modally: the chosen colour, or nothing when the user cancels.
  virtual std::optional<QColor> ChooseColour(QColorDialog& dialog);
  // Pops a menu up at a point of the screen and waits: the action chosen, which the menu has
  // triggered by then (in a submenu too), or nothing when it was dismissed.
  virtual QAction* ChooseFromMenu(QMenu& menu, const QPoint& at);
};

// The actions in force: the real ones unless a test replaced them.
SystemActions& System();

// Puts actions in force; nullptr brings back the real ones. The caller keeps ownership.
void SetSystemActions(SystemActions* actions);

}  // namespace flipstrip
