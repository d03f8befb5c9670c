/*
 * Start hands the animation to a QtConcurrent task that writes the file and records an
 * ExportOutcome. When the future finishes, the watcher calls Finish on this object's thread, which
 * releases the animation, clears running_ and emits Ended.
 */
#include "app/background_export.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "app/export/export_progress.h"

namespace flipstrip {

namespace {

// An animation of many small frames reports no more often than the bar can show.
constexpr std::size_t kProgressSteps = 1000;

}  // namespace

BackgroundExport::BackgroundExport(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<void>::finished, this, &BackgroundExport::Finish);
}

BackgroundExport::~BackgroundExport() {
  cancelled_ = true;
  // The worker captures this, so it has to end before the members are destroyed.
  watcher_.waitForFinished();
}

void BackgroundExport::Start(const std::string& path, std::unique_ptr<const Animation> animation) {
  if (running_) return;
  running_ = true;
  cancelled_ = false;
  animation_ = std::move(animation);
  watcher_.setFuture(QtConcurrent::run([this, path] {
    // Greater than any step reachable while done stays within total, so the first report is always
    // emitted.
    std::size_t lastStep = kProgressSteps + 1;
    const ExportProgress progress = [this, &lastStep](std::size_t done, std::size_t total) {
      if (cancelled_) return false;
      // Example: with 5000 frames, step is 0 for done 1 to 4 and 1 at done 5, so only done 1 and
      // done 5 are reported.
      const std::size_t step = done * kProgressSteps / total;
      if (step != lastStep) emit Progressed(done, total);
      lastStep = step;
      return true;
    };
    try {
      outcome_ = {ExportOutcome::Kind::kWritten, WriteAnimationFile(path, *animation_, progress), nullptr};
    } catch (const ExportCancelled&) {
      outcome_ = {ExportOutcome::Kind::kCancelled, {}, nullptr};
    } catch (...) {
      outcome_ = {ExportOutcome::Kind::kFailed, {}, std::current_exception()};
    }
  }));
}

void BackgroundExport::Finish() {
  // exchange leaves outcome_ empty for the next Start.
  const ExportOutcome outcome = std::exchange(outcome_, ExportOutcome{});
  animation_.reset();
  running_ = false;
  emit Ended(outcome);
}

}  // namespace flipstrip
