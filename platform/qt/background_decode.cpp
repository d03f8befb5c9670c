#include "platform/qt/background_decode.h"

#include <QtConcurrent/QtConcurrentRun>

#include "platform/decode_options.h"
#include "platform/strip_file.h"

namespace flipstrip {

namespace {

constexpr std::uint64_t kProgressSteps = 1000;

}  // namespace

BackgroundDecode::BackgroundDecode(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcher<void>::finished, this, &BackgroundDecode::Finish);
}

BackgroundDecode::~BackgroundDecode() {
  cancelled_ = true;
  watcher_.waitForFinished();
}

void BackgroundDecode::Start(const std::string& path, TBitmap& out, std::function<void()> then) {
  if (running_) return;
  running_ = true;
  cancelled_ = false;
  watcher_.setFuture(QtConcurrent::run([this, path, &out, then = std::move(then)] {
    std::uint64_t lastStep = kProgressSteps + 1;
    DecodeOptions options;
    options.progress = [this, &lastStep](std::uint64_t done, std::uint64_t total) {
      if (cancelled_) return false;
      const std::uint64_t step = total == 0 ? 0 : done * kProgressSteps / total;
      if (step != lastStep) emit Progressed(done, total);
      lastStep = step;
      return true;
    };
    try {
      StripFile strip = DecodeStripFile(path, out, options);
      if (then) then();
      outcome_ = {DecodeOutcome::Kind::kPicture, nullptr, std::move(strip)};
    } catch (const DecodeCancelled&) {
      outcome_ = {DecodeOutcome::Kind::kCancelled, nullptr, {}};
    } catch (...) {
      outcome_ = {DecodeOutcome::Kind::kFailed, std::current_exception(), {}};
    }
  }));
}

void BackgroundDecode::Finish() {
  DecodeOutcome outcome = std::exchange(outcome_, DecodeOutcome{});
  if (cancelled_) outcome = {DecodeOutcome::Kind::kCancelled, nullptr, {}};
  running_ = false;
  emit Ended(outcome);
}

}  // namespace flipstrip
