#pragma once

#include <QObject>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "platform/qt/background_task.h"
#include "platform/decode_options.h"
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

// Decodes a picture file, or the picture of the sheet a data file describes (DecodeStripFile), as a
// BackgroundTask, so that the window keeps painting and playing while a large strip is read. The
// bitmap decoded into belongs to the worker until the decode has ended. One decode at a time.
class BackgroundDecode : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundDecode(QObject* parent = nullptr);

  bool Running() const { return task_.Running(); }

  // What a decode runs on the worker: a picture's bytes, wherever they come from, into out, as
  // DecodePicture does.
  using Decoding = std::function<StripFile(TBitmap& out, const DecodeOptions& options)>;

  // Starts decoding into out; nothing happens while another decode runs. Once the picture is
  // decoded, then runs on the worker too, with what it touches the worker's as well.
  void Start(Decoding decoding, TBitmap& out, std::function<void()> then = {});
  // The same for the file at path (DecodeStripFile).
  void Start(const std::string& path, TBitmap& out, std::function<void()> then = {});

  // Asks the running decode to stop: it stops at the reader's next report of progress, and its
  // outcome is kCancelled even when the reader had already finished, since a cancelled load must
  // change nothing.
  void Cancel() { task_.Cancel(); }

 signals:
  // How far the decode has got, in the reader's units; at most once per thousandth of the total.
  void Progressed(std::uint64_t done, std::uint64_t total);
  void Ended(const flipstrip::DecodeOutcome& outcome);

 private:
  StripFile strip_;  // the worker's while it runs, read once it has ended
  // Last, so that a decode still running is waited for before anything else goes.
  BackgroundTask task_;
};

}  // namespace flipstrip
