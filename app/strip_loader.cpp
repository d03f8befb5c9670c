#include "app/strip_loader.h"

#include <QString>

#include "platform/picture_file.h"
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
  connect(&progress_, &ProgressWindow::Cancelled, this, &StripLoader::CancelOpen);
  connect(&watch_, &FileWatch::Changed, this, [this] { Handle(LoadEvent::kFileChanged); });
}

void StripLoader::Open(StripOrigin origin) {
  if (Opening()) return;
  opening_ = std::move(origin);
  Handle(LoadEvent::kOpen);
}

std::vector<std::string> StripLoader::StripFiles() const {
  std::vector<std::string> files;
  if (stripFile_) files.push_back(*stripFile_);
  if (stripFile_ && !sheetPicture_.empty()) files.push_back(sheetPicture_);
  return files;
}

void StripLoader::CancelOpen() { Handle(LoadEvent::kCancel); }

void StripLoader::Handle(LoadEvent event, const DecodeOutcome& outcome) {
  const bool wasOpening = Opening();
  const LoadStep step = NextLoadStep(phase_, event);
  // The decode that ended was the open's, or the reload's that made way for one.
  if (wasOpening && IsDecodeEnd(event)) progress_.End();
  phase_ = step.next;
  if (step.cancelDecode) decode_.Cancel();
  if (step.use == LoadUse::kOpened) {
    shown_ = opening_.kind;
    // A picture with no file leaves nothing to follow: a change of the file shown before must not
    // replace it.
    if (shown_ == StripOrigin::Kind::kFile) {
      stripFile_ = opening_.path;
      watch_.Watch(opening_.path, opened_);
    } else {
      stripFile_.reset();
      watch_.Stop();
    }
  }
  if (step.use != LoadUse::kNone) {
    // A sheet's picture is followed beside its data, also when a reload found it under another name.
    decodedSheet_ = outcome.strip.sheet;
    sheetPicture_ = decodedSheet_ ? outcome.strip.picture : std::string();
    watch_.WatchBeside(sheetPicture_);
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
  progress_.Begin(LoadingText(opening_));
  switch (opening_.kind) {
    case StripOrigin::Kind::kClipboard:
      decode_.Start(
          [bytes = opening_.bytes](TBitmap& out, const DecodeOptions& options) {
            MemorySource source(*bytes);
            DecodePicture(source, out, options);
            return flipstrip::StripFile{};
          },
          decoded_);
      return;
    case StripOrigin::Kind::kStandardInput:
      decode_.Start(
          [](TBitmap& out, const DecodeOptions& options) {
            DecodeStandardInput(out, options);
            return flipstrip::StripFile{};
          },
          decoded_);
      return;
    case StripOrigin::Kind::kFile:
    case StripOrigin::Kind::kSample:
      break;
  }
  // Taken before reading, so a save during a long open is loaded once the open is shown.
  opened_ = FileWatch::StampOf(opening_.path);
  decode_.Start(opening_.path, decoded_);
}

void StripLoader::StartReload() { decode_.Start(watch_.Path(), decoded_); }

}  // namespace flipstrip
