#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "platform/backdrop.h"

class QFileDialog;
class QWidget;

namespace flipstrip {

class PicturePreview;

// The picture open dialog: Qt's own file dialog with, beside the file list, a preview of the
// picture under selection and its size, decoded by our own reader, so that what it shows is what
// the program will load. A typed name of a file that does not exist is accepted: the load then
// reports that it cannot open it. The dialog is made at its first showing and kept for the run, so
// it opens where the user last was, at the size it was left; its popups, the name field's completion
// list above all, close before it does, so that nothing of it stays on screen.
class TOpenPictureDialog {
 public:
  explicit TOpenPictureDialog(QWidget* owner);
  ~TOpenPictureDialog();
  TOpenPictureDialog(const TOpenPictureDialog&) = delete;
  TOpenPictureDialog& operator=(const TOpenPictureDialog&) = delete;

  // The filter in pairs of "description|patterns", separated by "|"; the first is chosen whenever
  // the dialog opens.
  QString Filter;
  // The full path of the chosen file, after Execute returned true.
  std::string FileName;

  // Runs the dialog modally (through the desktop's actions, so a test can answer it); true when a
  // file was chosen.
  bool Execute();

  // The file dialog itself, made on first use.
  QFileDialog& Dialog();

  // What the preview shows under a picture's transparent parts.
  void SetBackdrop(const TBackdrop& backdrop);

 private:
  QWidget* owner_;
  std::unique_ptr<QFileDialog> dialog_;
  PicturePreview* preview_ = nullptr;  // the dialog's
  TBackdrop backdrop_;
};

}  // namespace flipstrip
