#include "platform/qt/background_decode.h"

#include "platform/decode_options.h"
#include "platform/picture_file.h"

namespace flipstrip {

BackgroundDecode::BackgroundDecode(QObject* parent) : QObject(parent) {
  connect(&task_, &BackgroundTask::Progressed, this, &BackgroundDecode::Progressed);
  connect(&task_, &BackgroundTask::Ended, this, [this](const TaskOutcome& outcome) {
    using enum TaskOutcome::Kind;
    if (task_.CancelAsked() || outcome.kind == kCancelled)
      emit Ended({DecodeOutcome::Kind::kCancelled, nullptr});
    else if (outcome.kind == kFailed)
      emit Ended({DecodeOutcome::Kind::kFailed, outcome.failure});
    else
      emit Ended({DecodeOutcome::Kind::kPicture, nullptr});
  });
}

void BackgroundDecode::Start(const std::string& path, TBitmap& out, std::function<void()> then) {
  Start([path](TBitmap& into, const DecodeOptions& options) { DecodePictureFile(path, into, options); }, out,
        std::move(then));
}

void BackgroundDecode::Start(Decoding decoding, TBitmap& out, std::function<void()> then) {
  task_.Start([decoding = std::move(decoding), &out, then = std::move(then)](const TaskProgress& progress) {
    DecodeOptions options;
    options.progress = progress;
    decoding(out, options);
    if (then) then();
  });
}

}  // namespace flipstrip
