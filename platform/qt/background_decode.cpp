/*
 * Runs a decode as a BackgroundTask. On the worker, the Decoding's StripFile goes into strip_ and
 * then runs. The Ended handler maps the task's outcome to a DecodeOutcome and moves strip_ out
 * only when the decode finished without a cancel.
 */
#include "platform/qt/background_decode.h"

#include <utility>

#include "platform/decode_options.h"
#include "platform/strip_file.h"

namespace flipstrip {

BackgroundDecode::BackgroundDecode(QObject* parent) : QObject(parent) {
  connect(&task_, &BackgroundTask::Progressed, this, &BackgroundDecode::Progressed);
  connect(&task_, &BackgroundTask::Ended, this, [this](const TaskOutcome& outcome) {
    using enum TaskOutcome::Kind;
    // Checked first, so a cancel asked after the reader had already finished still reports
    // kCancelled and strip_ is not sent.
    if (task_.CancelAsked() || outcome.kind == kCancelled)
      emit Ended({DecodeOutcome::Kind::kCancelled, nullptr, {}});
    else if (outcome.kind == kFailed)
      emit Ended({DecodeOutcome::Kind::kFailed, outcome.failure, {}});
    else
      emit Ended({DecodeOutcome::Kind::kPicture, nullptr, std::exchange(strip_, {})});
  });
}

void BackgroundDecode::Start(const std::string& path, TBitmap& out, std::function<void()> then) {
  Start([path](TBitmap& into, const DecodeOptions& options) { return DecodeStripFile(path, into, options); }, out,
        std::move(then));
}

void BackgroundDecode::Start(Decoding decoding, TBitmap& out, std::function<void()> then) {
  if (task_.Running()) return;
  // Cleared here because a cancelled decode leaves strip_ holding whatever it was given.
  strip_ = {};
  task_.Start([this, decoding = std::move(decoding), &out, then = std::move(then)](const TaskProgress& progress) {
    DecodeOptions options;
    options.progress = progress;
    strip_ = decoding(out, options);
    if (then) then();
  });
}

}  // namespace flipstrip
