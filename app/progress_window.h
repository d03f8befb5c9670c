#pragma once

#include <QObject>
#include <QString>
#include <Qt>
#include <QTimer>
#include <cstdint>
#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace flipstrip {

// The window a slow load or save shows: a progress window over the owner, with its title, a bar and
// "Отмена", which appears only once the work has taken longer than the delay, so that ordinary
// strips open and save without a flash of it. Made at its first showing and kept. Window-modal
// unless told otherwise: the owner then takes no input meanwhile, not even a request to close.
class ProgressWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultDelayMs = 400;

  ProgressWindow(QWidget* owner, QString title, Qt::WindowModality modality = Qt::WindowModal);
  ~ProgressWindow() override;

  // The work begins: the window shows after the delay, unless End comes first.
  void Begin(const QString& text);
  void Report(std::uint64_t done, std::uint64_t total);
  void End();

  void SetDelay(int milliseconds) { delay_.setInterval(milliseconds); }
  // The bar's position at the last report, in thousandths.
  int Value() const { return value_; }
  // The window, once it has been shown; else nothing.
  QProgressDialog* Window() const { return window_.get(); }

 signals:
  // The user asked to stop the work.
  void Cancelled();

 private:
  void Show();

  QWidget* owner_;
  QString title_;
  Qt::WindowModality modality_;
  QTimer delay_;
  QString text_;
  int value_ = 0;
  std::unique_ptr<QProgressDialog> window_;
  QProgressBar* bar_ = nullptr;  // the window's own
};

}  // namespace flipstrip
