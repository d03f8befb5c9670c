#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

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

// "Bitmaps (*.bmp)|*.bmp" as Qt writes name filters: "Bitmaps (*.bmp)".
QStringList QtNameFilters(const QString& filter);

// Runs dialog modally through the desktop's actions (so a test can answer it) with the name
// filters of filter, pairs of "description|patterns" separated by "|", the first of them chosen;
// the full path of the chosen file, or none when the user cancelled.
std::optional<std::string> ChooseThrough(QFileDialog& dialog, const QString& filter);

}  // namespace flipstrip
