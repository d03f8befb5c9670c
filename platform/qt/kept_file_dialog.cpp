#include "platform/qt/kept_file_dialog.h"

#include <QApplication>
#include <QLineEdit>

namespace flipstrip {

namespace {

// Whether a popup was opened from the dialog: a completion list stands in for the field it
// completes (its focus proxy); a menu or a drop-down list is a widget of the dialog's own.
bool OpenedFrom(const QWidget& dialog, const QWidget& popup) {
  for (const QWidget* w = popup.focusProxy() ? popup.focusProxy() : &popup; w; w = w->parentWidget())
    if (w == &dialog) return true;
  return false;
}

// A popup is a window of its own: the name field's completion list even has no parent, only its
// completer is the dialog's. Hiding the dialog, kept for the run, leaves it on screen, where it holds
// the keyboard and takes the next click; and while it is open Qt keeps the focus on the hidden dialog.
void ClosePopupsOf(const QWidget& dialog) {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!OpenedFrom(dialog, *popup)) return;
    popup->hide();
  }
}

}  // namespace

KeptFileDialog::KeptFileDialog(QWidget* owner) : QFileDialog(owner) {
  setOption(QFileDialog::DontUseNativeDialog);
  // Qt's name field claims every key, Return too, so its completion list takes Return as handled and
  // stays open. When Return closes the dialog, done() closes the list; when it takes the dialog into
  // a folder, this does.
  if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
    connect(name, &QLineEdit::returnPressed, this, [this] { ClosePopupsOf(*this); });
}

void KeptFileDialog::done(int result) {
  ClosePopupsOf(*this);
  QFileDialog::done(result);
}

}  // namespace flipstrip
