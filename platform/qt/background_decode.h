#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/bitmap.h"

namespace flipstrip {

// Decodes a picture file on a worker thread, so that the window keeps painting and playing while a
// large strip is read. The bitmap decoded into belongs to the worker until the decode has ended;
// the outcome comes back on the thread that started it, through the event loop. One decode at a
// time.
class BackgroundDecode : public QObject {
  Q_OBJECT

 public:
  // Told how the decode ended: no exception when it succeeded, DecodeCancelled when it was
  // cancelled, else what the reader threw.
  using Done = std::function<void(std::exception_ptr failure)>;

  explicit BackgroundDecode(QObject* parent = nullptr);
  // Cancels a decode still running and waits for it, so its bitmap is free again.
  ~BackgroundDecode() override;

  bool Running() const { return done_ != nullptr; }

  // Starts decoding the file at path into out; nothing happens while another decode runs. Once the
  // picture is decoded, then runs on the worker too, with what it touches the worker's as well.
  void Start(const std::string& path, TBitmap& out, Done done, std::function<void()> then = {});

  // Asks the running decode to stop. Its outcome is then DecodeCancelled, even when the reader had
  // already finished: a cancelled load must change nothing.
  void Cancel() { cancelled_ = true; }

 signals:
  // How far the decode has got, in the reader's units; at most once per thousandth of the total.
  void Progressed(std::uint64_t done, std::uint64_t total);

 private:
  void Finish();

  QFutureWatcher<void> watcher_;
  std::atomic<bool> cancelled_ = false;
  std::exception_ptr failure_;  // written by the worker, read once it has ended
  Done done_;
};

}  // namespace flipstrip
