#include "platform/qt/open_picture_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>

#include "platform/qt/picture_preview.h"
#include "platform/qt/system_actions.h"

namespace flipstrip {

namespace {

// Named like the menu command that opens it; wide enough for the list beside the preview.
const char* const kTitle = "Открыть";
constexpr QSize kInitialSize(820, 480);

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

// Qt's file dialog, whose popups close before it does, whichever way it closes, so that Qt hands the
// focus on as it does when none is open.
class PictureFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  void done(int result) override {
    ClosePopupsOf(*this);
    QFileDialog::done(result);
  }
};

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : owner_(owner) {}

TOpenPictureDialog::~TOpenPictureDialog() = default;

QFileDialog& TOpenPictureDialog::Dialog() {
  if (dialog_) return *dialog_;
  dialog_ = std::make_unique<PictureFileDialog>(owner_);
  QFileDialog& dialog = *dialog_;
  // Qt's own dialog, since the system's has no room for our preview.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Any name may be typed, existing or not; a missing file fails at loading, with its name.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  dialog.setWindowTitle(kTitle);
  dialog.resize(kInitialSize);

  preview_ = new PicturePreview(&dialog);
  preview_->SetBackdrop(backdrop_);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(preview_, 0, grid->columnCount(), grid->rowCount(), 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview_, &PicturePreview::ShowFile);

  // Qt's name field claims every key, Return too, so its completion list takes Return as handled and
  // stays open. When Return closes the dialog, done() closes the list; when it takes the dialog into
  // a folder, this does.
  if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
    QObject::connect(name, &QLineEdit::returnPressed, &dialog, [&dialog] { ClosePopupsOf(dialog); });
  return dialog;
}

void TOpenPictureDialog::SetBackdrop(const TBackdrop& backdrop) {
  backdrop_ = backdrop;
  if (preview_) preview_->SetBackdrop(backdrop);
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

bool TOpenPictureDialog::Execute() {
  QFileDialog& dialog = Dialog();
  const QStringList filters = QtNameFilters(Filter);
  if (dialog.nameFilters() != filters) dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.constFirst());
  const std::optional<QString> chosen = System().ChooseFile(dialog);
  if (!chosen) return false;
  FileName = chosen->toStdString();
  return true;
}

}  // namespace flipstrip
