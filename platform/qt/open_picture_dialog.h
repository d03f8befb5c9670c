#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace flipstrip {

// The picture open dialog: Qt's own file dialog with, beside the file list, a preview of the
// picture under selection and its size, decoded by our own reader, so that what it shows is what
// the program will load. A typed name of a file that does not exist is accepted: the load then
// reports that it cannot open it.
class TOpenPictureDialog {
 public:
  // Replaces the dialog for tests: given the owner and the Qt name filters, returns the chosen
  // path or nothing for a cancel.
  using Chooser = std::function<std::optional<std::string>(QWidget* owner, const QStringList& filters)>;
  static void SetChooserForTests(Chooser chooser);

  explicit TOpenPictureDialog(QWidget* owner) : owner_(owner) {}

  // The filter in pairs of "description|patterns", separated by "|".
  QString Filter;
  // The full path of the chosen file, after Execute returned true.
  std::string FileName;

  // Runs the dialog modally; true when a file was chosen.
  bool Execute();

 private:
  QWidget* owner_;
};

// "Bitmaps (*.bmp)|*.bmp" as Qt writes name filters: "Bitmaps (*.bmp)".
QStringList QtNameFilters(const QString& filter);

}  // namespace flipstrip
