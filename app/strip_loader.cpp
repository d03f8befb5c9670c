#include "app/strip_loader.h"

#include <QFileInfo>
#include <QString>

#include "platform/qt/exception_box.h"

namespace flipstrip {

StripLoader::StripLoader(QWidget* window) : progress_(window, QStringLiteral("Загрузка")) {
  connect(&decode_, &BackgroundDecode::Progressed, this, [this](std::uint64_t done, std::uint64_t total) {
    // Not a reload's, also not one making way for an open.
    if (phase_ == LoadPhase::kOpening || phase_ == LoadPhase::kOpeningChanged) progress_.Report(done, total);
  });
  connect(&decode_, &BackgroundDecode::Ended, this, [this](const DecodeOutcome& outcome) {
    using enum DecodeOutcome::Kind;
    Handle(outcome.kind == kPicture ? LoadEvent::kDecoded
           : outcome.kind == kFailed ? LoadEvent::kFailed
                                     : LoadEvent::kStopped,
           outcome);
  });
  connect(&progress_, &LoadProgress::Cancelled, this, &StripLoader::CancelOpen);
  connect(&watch_, &FileWatch::Changed, this, [this] { Handle(LoadEvent::kFileChanged); });
}

void StripLoader::Open(const std::string& path) {
  if (Opening()) return;
  opening_ = path;
  Handle(LoadEvent::kOpen);
}

void StripLoader::CancelOpen() { Handle(LoadEvent::kCancel); }

void StripLoader::Handle(LoadEvent event, const DecodeOutcome& outcome) {
  const bool wasOpening = Opening();
  const LoadStep step = NextLoadStep(phase_, event);
  // The decode that ended was the open's, or the reload's that made way for one.
  if (wasOpening && IsDecodeEnd(event)) progress_.End();
  phase_ = step.next;
  if (step.cancelDecode) decode_.Cancel();
  if (step.use == LoadUse::kOpened) watch_.Watch(QString::fromStdString(decoding_), opened_);
  if (step.use != LoadUse::kNone) {
    // A sheet's picture is followed beside its data, also when a reload found it under another name.
    decodedSheet_ = outcome.strip.sheet;
    watch_.WatchBeside(decodedSheet_ ? QString::fromStdString(outcome.strip.picture) : QString());
    emit Loaded(step.use);
  }
  if (step.start == LoadStart::kOpen) StartOpen();
  if (step.start == LoadStart::kReload) StartReload();
  if (Opening() != wasOpening) emit OpeningChanged(Opening());
  // Last: the box runs an event loop of its own, in which the watch may start a reload, so the
  // decode that ended must be wholly settled first.
  if (step.showFailure) RunGuarded([&] { std::rethrow_exception(outcome.failure); });
}

void StripLoader::StartOpen() {
  // Taken before reading, so a save during a long open is loaded once the open is shown.
  opened_ = FileWatch::StampOf(QString::fromStdString(opening_));
  progress_.Begin(QStringLiteral("Загрузка «%1»…").arg(QFileInfo(QString::fromStdString(opening_)).fileName()));
  StartDecode(opening_);
}

void StripLoader::StartReload() { StartDecode(watch_.File().toStdString()); }

void StripLoader::StartDecode(const std::string& path) {
  decoding_ = path;
  decode_.Start(path, decoded_);
}

}  // namespace flipstrip
