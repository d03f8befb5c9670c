#pragma once

#include <QMenu>
#include <QObject>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backdrop.h"

class QColorDialog;
class QWidget;

namespace flipstrip {

// The backdrop the artist shows transparent sprites on, one for the drawing area, the strip view
// and the open dialog's preview, as long as the program runs: black at start, the checkerboard,
// white, magenta, or a colour of the artist's own from Qt's colour dialog, which then stays among
// the choices (the last one chosen).
class BackdropChoice : public QObject {
  Q_OBJECT

 public:
  // The colour dialog belongs to window.
  explicit BackdropChoice(QWidget* window);
  ~BackdropChoice() override;

  const TBackdrop& Current() const { return current_; }
  void Choose(const TBackdrop& backdrop);
  // The next choice, as Ctrl+B goes: black, the checkerboard, white, magenta, the artist's own
  // colour if there is one, and black again.
  void ChooseNext();
  // Asks for a colour of the artist's own; nothing changes when the dialog is cancelled.
  void ChooseOwnColour();

  // The "Фон" submenu: every choice, the current one checked.
  QMenu& Menu() { return menu_; }

 signals:
  void Changed(const flipstrip::TBackdrop& backdrop);

 private:
  // The fixed choices, then the artist's own colour.
  std::vector<TBackdrop> Cycle() const;
  // Checks the current choice's entry.
  void ShowCurrent();

  QWidget* window_;
  QMenu menu_;
  std::vector<std::pair<QAction*, TBackdrop>> fixed_;  // the menu's
  QAction* own_;                                       // the menu's, shown once there is a colour
  std::optional<TColor> ownColour_;
  TBackdrop current_;
  std::unique_ptr<QColorDialog> colourDialog_;  // made at its first showing
};

}  // namespace flipstrip
