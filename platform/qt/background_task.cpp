/*
 * Runs Work through QtConcurrent::run under a QFutureWatcher. The worker hands the work a progress
 * callback that checks the atomic cancel flag and thins out reports, then records the outcome in
 * outcome_. The watcher's finished signal runs Finish on the owner's thread, which clears running_
 * and emits Ended.
 */
#include "platform/qt/background_task.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace flipstrip {

namespace {

// Work of many small steps reports no more often than a bar can show.
constexpr std::uint64_t kProgressSteps = 1000;

}  // namespace

BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<void>::finished, this, &BackgroundTask::Finish);
}

BackgroundTask::~BackgroundTask() {
  cancelled_ = true;
  watcher_.waitForFinished();
}

void BackgroundTask::Start(Work work) {
  if (running_) return;
  running_ = true;
  cancelled_ = false;
  watcher_.setFuture(QtConcurrent::run([this, work = std::move(work)] {
    // A step no report with done at most total can reach, so the first such report always emits.
    // After that, a report emits only when the step changes: 1500 of 3000 is step 500.
    std::uint64_t lastStep = kProgressSteps + 1;
    const TaskProgress progress = [this, &lastStep](std::uint64_t done, std::uint64_t total) {
      if (cancelled_) return false;
      // A total of 0 is treated as step 0 rather than divided by.
      const std::uint64_t step = total == 0 ? 0 : done * kProgressSteps / total;
      if (step != lastStep) emit Progressed(done, total);
      lastStep = step;
      return true;
    };
    try {
      work(progress);
      outcome_ = {TaskOutcome::Kind::kDone, nullptr};
    } catch (...) {
      // Anything thrown once a cancel was asked counts as the cancel, not a failure.
      outcome_ = cancelled_ ? TaskOutcome{TaskOutcome::Kind::kCancelled, nullptr}
                            : TaskOutcome{TaskOutcome::Kind::kFailed, std::current_exception()};
    }
  }));
}

void BackgroundTask::Finish() {
  const TaskOutcome outcome = std::exchange(outcome_, TaskOutcome{});
  running_ = false;
  emit Ended(outcome);
}

}  // namespace flipstrip
