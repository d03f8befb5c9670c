#pragma once

#include <QFileDialog>

class QWidget;

namespace flipstrip {

// Qt's own file dialog, not the system's, for a dialog that is made once and kept for the run, so
// that it opens where the user last was, at the size it was left. Its popups, the name field's
// completion list above all, close before it does, whichever way it closes, so that nothing of it
// stays on screen and Qt hands the focus on as it does when none is open.
class KeptFileDialog : public QFileDialog {
 public:
  explicit KeptFileDialog(QWidget* owner);

  void done(int result) override;
};

}  // namespace flipstrip
