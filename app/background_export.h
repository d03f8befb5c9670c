#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>

#include "app/export/animation.h"
#include "app/export/animation_file.h"

namespace flipstrip {

// How a write ended.
struct ExportOutcome {
  enum class Kind {
    kWritten,    // the file is in place; result says what to tell the user
    kCancelled,  // stopped as asked, leaving nothing
    kFailed,     // nothing written; failure says why
  };
  Kind kind = Kind::kCancelled;
  AnimationWriteResult result;  // for kWritten
  std::exception_ptr failure;   // for kFailed
};

// Writes an animation file on a worker thread (WriteAnimationFile), so that the window keeps
// painting and playing while a large one is encoded. The worker has the animation to itself; Ended
// comes on the thread that started it, through the event loop. One write at a time.
class BackgroundExport : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundExport(QObject* parent = nullptr);
  // Cancels a write still running and waits for it, which then leaves nothing behind.
  ~BackgroundExport() override;

  bool Running() const { return running_; }

  // Starts writing animation to path; nothing happens while another write runs.
  void Start(const std::string& path, std::unique_ptr<const Animation> animation);

  // Asks the running write to stop: it stops after the frame it is encoding, and leaves nothing.
  // Once the last frame is encoded the file is put in place all the same.
  void Cancel() { cancelled_ = true; }

 signals:
  // Frames written so far, out of all; at most once per thousandth of them.
  void Progressed(std::size_t done, std::size_t total);
  void Ended(const flipstrip::ExportOutcome& outcome);

 private:
  void Finish();

  QFutureWatcher<void> watcher_;
  std::atomic<bool> cancelled_ = false;
  std::unique_ptr<const Animation> animation_;  // the worker's while it runs
  ExportOutcome outcome_;                       // written by the worker, read once it has ended
  bool running_ = false;
};

}  // namespace flipstrip
