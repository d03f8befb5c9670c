#include "platform/qt/save_dialog.h"

#include <QRegularExpression>
#include <utility>

#include "platform/qt/kept_file_dialog.h"

namespace flipstrip {

namespace {

// Qt adds the default suffix to a name without one as it accepts, before it asks about replacing
// a file of that name: the suffix is made the chosen filter's just before.
class SaveFileDialog : public KeptFileDialog {
 public:
  using KeptFileDialog::KeptFileDialog;

  void accept() override {
    setDefaultSuffix(ExtensionOfFilter(selectedNameFilter()));
    KeptFileDialog::accept();
  }
};

}  // namespace

TSaveDialog::TSaveDialog(QWidget* owner, QString title) : owner_(owner), title_(std::move(title)) {}

TSaveDialog::~TSaveDialog() = default;

QFileDialog& TSaveDialog::Dialog() {
  if (dialog_) return *dialog_;
  dialog_ = std::make_unique<SaveFileDialog>(owner_);
  dialog_->setAcceptMode(QFileDialog::AcceptSave);
  dialog_->setFileMode(QFileDialog::AnyFile);
  dialog_->setWindowTitle(title_);
  return *dialog_;
}

bool TSaveDialog::Execute() {
  const std::optional<std::string> chosen = ChooseThrough(Dialog(), Filter);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

QString ExtensionOfFilter(const QString& nameFilter) {
  static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ ;)*?]+)"));
  return pattern.match(nameFilter).captured(1);
}

}  // namespace flipstrip
