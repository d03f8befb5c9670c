#include "platform/qt/kept_file_dialog.h"

#include <QApplication>
#include <QLineEdit>

#include "platform/qt/file_names.h"
#include "platform/qt/system_actions.h"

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

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    filters << (description.endsWith("(" + patterns + ")") ? description : description + " (" + patterns + ")");
  }
  return filters;
}

std::optional<std::string> ChooseThrough(QFileDialog& dialog, const QString& filter) {
  const QStringList filters = QtNameFilters(filter);
  if (dialog.nameFilters() != filters) dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.constFirst());
  const std::optional<QString> chosen = System().ChooseFile(dialog);
  if (!chosen) return std::nullopt;
  return FileNameBytes(*chosen);
}

}  // namespace flipstrip
