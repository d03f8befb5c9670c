#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "platform/strip_file.h"

namespace flipstrip {

// How a decode ended.
struct DecodeOutcome {
  enum class Kind {
    kPicture,    // the bitmap holds the whole picture
    kCancelled,  // stopped as asked; the bitmap's content is unspecified
    kFailed,     // the file could not be read as a picture; failure says why
  };
  Kind kind = Kind::kCancelled;
  std::exception_ptr failure;  // set for kFailed only
  StripFile strip;             // for kPicture: what the file held, a picture or a sheet's data and its picture
};

// Decodes a picture file, or the picture of the sheet a data file describes (DecodeStripFile), on a
// worker thread, so that the window keeps painting and playing while a large strip is read. The
// bitmap decoded into belongs to the worker until the decode has ended; Ended comes on the thread
// that started it, through the event loop. One decode at a time.
class BackgroundDecode : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundDecode(QObject* parent = nullptr);
  // Cancels a decode still running and waits for it, so its bitmap is free again.
  ~BackgroundDecode() override;

  bool Running() const { return running_; }

  // Starts decoding the file at path into out; nothing happens while another decode runs. Once the
  // picture is decoded, then runs on the worker too, with what it touches the worker's as well.
  void Start(const std::string& path, TBitmap& out, std::function<void()> then = {});

  // Asks the running decode to stop: it stops at the reader's next report of progress, and its
  // outcome is kCancelled even when the reader had already finished, since a cancelled load must
  // change nothing.
  void Cancel() { cancelled_ = true; }

 signals:
  // How far the decode has got, in the reader's units; at most once per thousandth of the total.
  void Progressed(std::uint64_t done, std::uint64_t total);
  void Ended(const flipstrip::DecodeOutcome& outcome);

 private:
  void Finish();

  QFutureWatcher<void> watcher_;
  std::atomic<bool> cancelled_ = false;
  DecodeOutcome outcome_;  // written by the worker, read once it has ended
  bool running_ = false;
};

}  // namespace flipstrip
