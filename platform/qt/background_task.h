#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

namespace flipstrip {

// How a task ended.
struct TaskOutcome {
  enum class Kind {
    kDone,       // the work returned
    kCancelled,  // stopped as asked
    kFailed,     // the work threw; failure says why
  };
  Kind kind = Kind::kCancelled;
  std::exception_ptr failure;  // for kFailed
};

// Told how far a task has got, in units the work chooses; returning false asks it to stop.
using TaskProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Runs work on a worker thread, so that the window keeps painting and playing while a large strip
// is read or an animation written. The work reports through the progress it is handed, which
// answers false once a cancel is asked; the work then stops by throwing, and whatever it throws
// after a cancel counts as the cancel. What the work touches is the worker's until Ended, which
// comes on the thread that started it, through the event loop. One task at a time.
class BackgroundTask : public QObject {
  Q_OBJECT

 public:
  using Work = std::function<void(const TaskProgress& progress)>;

  explicit BackgroundTask(QObject* parent = nullptr);
  // Cancels a task still running and waits for it.
  ~BackgroundTask() override;

  bool Running() const { return running_; }
  // Whether a cancel was asked since the task started.
  bool CancelAsked() const { return cancelled_; }

  // Starts work; nothing happens while another task runs.
  void Start(Work work);
  // Asks the running task to stop at its next report of progress.
  void Cancel() { cancelled_ = true; }

 signals:
  // How far the task has got; at most once per thousandth of the total.
  void Progressed(std::uint64_t done, std::uint64_t total);
  void Ended(const flipstrip::TaskOutcome& outcome);

 private:
  void Finish();

  QFutureWatcher<void> watcher_;
  std::atomic<bool> cancelled_ = false;
  TaskOutcome outcome_;  // written by the worker, read once it has ended
  bool running_ = false;
};

}  // namespace flipstrip
