#include "platform/qt/open_picture_dialog.h"

#include <QFileDialog>
#include <QGridLayout>

#include "platform/qt/picture_preview.h"

namespace flipstrip {

namespace {

// Named like the menu command that opens it; wide enough for the list beside the preview.
const char* const kTitle = "Открыть";
constexpr QSize kInitialSize(820, 480);

TOpenPictureDialog::Chooser& TestChooser() {
  static TOpenPictureDialog::Chooser chooser;
  return chooser;
}

std::optional<std::string> RunFileDialog(QWidget* owner, const QStringList& filters) {
  QFileDialog dialog(owner);
  // Qt's own dialog, since the system's has no room for our preview.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Any name may be typed, existing or not; a missing file fails at loading, with its name.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setSizeGripEnabled(true);
  dialog.setWindowTitle(kTitle);
  dialog.resize(kInitialSize);

  auto* preview = new PicturePreview(&dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::ShowFile);

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

void TOpenPictureDialog::SetChooserForTests(Chooser chooser) { TestChooser() = std::move(chooser); }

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

bool TOpenPictureDialog::Execute() {
  const QStringList filters = QtNameFilters(Filter);
  const auto chosen = TestChooser() ? TestChooser()(owner_, filters) : RunFileDialog(owner_, filters);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace flipstrip
