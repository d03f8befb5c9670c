#include "platform/qt/system_actions.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include "platform/qt/stop_box.h"

namespace flipstrip {

namespace {

SystemActions* replacement = nullptr;

}  // namespace

void SystemActions::Beep() { QApplication::beep(); }

void SystemActions::OpenAddress(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

void SystemActions::ShowStopMessage(const QString& title, const QString& text) {
  // No parent: the box belongs to the application, not to whichever window happens to be active.
  QMessageBox box;
  SetUpStopBox(box, title, text);
  box.exec();
}

void SystemActions::ShowInformation(const QString& title, const QString& text) {
  // Laid out as the stop box is, with the other icon.
  QMessageBox box;
  SetUpStopBox(box, title, text);
  box.setIcon(QMessageBox::Information);
  box.exec();
}

std::optional<QString> SystemActions::ChooseFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<QColor> SystemActions::ChooseColour(QColorDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

QAction* SystemActions::ChooseFromMenu(QMenu& menu, const QPoint& at) { return menu.exec(at); }

SystemActions& System() {
  static SystemActions real;
  return replacement ? *replacement : real;
}

void SetSystemActions(SystemActions* actions) { replacement = actions; }

}  // namespace flipstrip
