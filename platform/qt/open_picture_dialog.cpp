#include "platform/qt/open_picture_dialog.h"

#include <QFileDialog>
#include <QGridLayout>

#include "platform/qt/kept_file_dialog.h"
#include "platform/qt/picture_preview.h"

namespace flipstrip {

namespace {

// Named like the menu command that opens it; wide enough for the list beside the preview.
const char* const kTitle = "Открыть";
constexpr QSize kInitialSize(820, 480);

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : owner_(owner) {}

TOpenPictureDialog::~TOpenPictureDialog() = default;

QFileDialog& TOpenPictureDialog::Dialog() {
  if (dialog_) return *dialog_;
  // Qt's own dialog, since the system's has no room for our preview.
  dialog_ = std::make_unique<KeptFileDialog>(owner_);
  QFileDialog& dialog = *dialog_;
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
  return dialog;
}

void TOpenPictureDialog::SetBackdrop(const TBackdrop& backdrop) {
  backdrop_ = backdrop;
  if (preview_) preview_->SetBackdrop(backdrop);
}

bool TOpenPictureDialog::Execute() {
  const std::optional<std::string> chosen = ChooseThrough(Dialog(), Filter);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace flipstrip
