#pragma once

#include <QString>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;

namespace flipstrip {

// The save dialog: Qt's own file dialog asking for a name to write, in the program's language, made
// at its first showing and kept for the run (see KeptFileDialog). A name given without an extension
// takes the chosen filter's as the dialog accepts it, so that its question about replacing a file is
// about the file that will be written; a name with an extension keeps it.
class TSaveDialog {
 public:
  TSaveDialog(QWidget* owner, QString title);
  ~TSaveDialog();
  TSaveDialog(const TSaveDialog&) = delete;
  TSaveDialog& operator=(const TSaveDialog&) = delete;

  // The filter in pairs of "description|patterns", separated by "|" (see ChooseThrough); the first
  // is chosen whenever the dialog opens.
  QString Filter;
  // The full path of the chosen file, after Execute returned true.
  std::string FileName;

  // Runs the dialog modally (through the desktop's actions, so a test can answer it); true when a
  // name was chosen.
  bool Execute();

  // The file dialog itself, made on first use.
  QFileDialog& Dialog();

 private:
  QWidget* owner_;
  QString title_;
  std::unique_ptr<QFileDialog> dialog_;
};

// The extension a name filter's first pattern gives: "gif" for "GIF (*.gif)"; empty for one that
// names none, such as "All files (*)".
QString ExtensionOfFilter(const QString& nameFilter);

}  // namespace flipstrip
