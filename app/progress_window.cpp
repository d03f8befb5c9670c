#include "app/progress_window.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <utility>

namespace flipstrip {

namespace {

constexpr int kBarSteps = 1000;
const char* const kCancel = "Отмена";

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, QString title, Qt::WindowModality modality)
    : owner_(owner), title_(std::move(title)), modality_(modality) {
  delay_.setSingleShot(true);
  delay_.setInterval(kDefaultDelayMs);
  connect(&delay_, &QTimer::timeout, this, &ProgressWindow::Show);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Begin(const QString& text) {
  text_ = text;
  value_ = 0;
  delay_.start();
}

void ProgressWindow::Report(std::uint64_t done, std::uint64_t total) {
  value_ = total == 0 ? 0 : int(done * kBarSteps / total);
  if (bar_) bar_->setValue(value_);
}

void ProgressWindow::End() {
  delay_.stop();
  if (!window_) return;
  // Also stops the dialog's own timer, which would otherwise show it again later.
  window_->reset();
  window_->hide();
}

void ProgressWindow::Show() {
  if (!window_) {
    window_ = std::make_unique<QProgressDialog>(owner_);
    window_->setWindowTitle(title_);
    window_->setCancelButtonText(kCancel);
    window_->setWindowModality(modality_);
    // The bar is set directly: the dialog's own setValue runs the event loop when it is modal, which
    // would let the work's end arrive in the middle of a report.
    bar_ = new QProgressBar(window_.get());
    bar_->setRange(0, kBarSteps);
    window_->setBar(bar_);
    // Shown and hidden by this class alone, never by the dialog's own guess of the time left.
    window_->setAutoReset(false);
    window_->setAutoClose(false);
    connect(window_.get(), &QProgressDialog::canceled, this, &ProgressWindow::Cancelled);
  }
  window_->setLabelText(text_);
  bar_->setValue(value_);
  window_->show();
}

}  // namespace flipstrip
