#include "forms/strip_loader.h"

#include <QFileInfo>
#include <QString>

#include "platform/decode_options.h"
#include "platform/qt/exception_box.h"

namespace flipstrip {

StripLoader::StripLoader(QWidget* window) : progress_(window) {
  connect(&decode_, &BackgroundDecode::Progressed, this, [this](std::uint64_t done, std::uint64_t total) {
    if (!reloading_) progress_.Report(done, total);
  });
  connect(&progress_, &LoadProgress::Cancelled, this, &StripLoader::CancelOpen);
  connect(&watch_, &FileWatch::Changed, this, &StripLoader::StartReload);
}

void StripLoader::Open(const std::string& path) {
  if (Opening()) return;
  if (decode_.Running()) {
    // A reload is under way: it stops, and the open starts when it has. Should the open fail, the
    // change the reload was for is loaded after it.
    pendingOpen_ = path;
    reloadAgain_ = true;
    decode_.Cancel();
  } else {
    StartOpen(path);
  }
  NoteOpening();
}

void StripLoader::CancelOpen() {
  pendingOpen_.reset();
  if (decode_.Running() && !reloading_) decode_.Cancel();
  NoteOpening();
}

void StripLoader::NoteOpening() {
  if (Opening() == wasOpening_) return;
  wasOpening_ = Opening();
  emit OpeningChanged(wasOpening_);
}

void StripLoader::StartOpen(const std::string& path) {
  reloading_ = false;
  // Taken before reading, so a save during a long open is loaded once the open is shown.
  opened_ = FileWatch::StampOf(QString::fromStdString(path));
  progress_.Begin(QStringLiteral("Загрузка «%1»…").arg(QFileInfo(QString::fromStdString(path)).fileName()));
  StartDecode(path);
}

void StripLoader::StartDecode(const std::string& path) {
  RunGuarded([this] { onDecodeStarting(); });
  decode_.Start(path, decoded_, [this, path](std::exception_ptr failure) { Ended(failure, path); });
}

void StripLoader::StartReload() {
  // After the running open or reload; an open that succeeds moves the watch and drops it.
  if (decode_.Running()) {
    reloadAgain_ = true;
    return;
  }
  reloading_ = true;
  reloadAgain_ = false;
  StartDecode(watch_.File().toStdString());
}

void StripLoader::Ended(std::exception_ptr failure, const std::string& path) {
  const bool reload = reloading_;
  reloading_ = false;
  if (!reload) progress_.End();
  bool decoded = false;
  std::exception_ptr toShow;
  try {
    if (failure) std::rethrow_exception(failure);
    decoded = true;
  } catch (const DecodeCancelled&) {
    // Asked for: nothing changes, nothing to say.
  } catch (...) {
    // A reload that fails, as when the file is caught half written, waits for the next change.
    if (!reload) toShow = std::current_exception();
  }
  if (decoded && !reload) {
    watch_.Watch(QString::fromStdString(path), opened_);
    reloadAgain_ = false;
  }
  RunGuarded([&] { decoded ? (reload ? onReloaded : onOpened)() : onDecodeUndone(); });

  if (pendingOpen_) {
    const std::string next = *pendingOpen_;
    pendingOpen_.reset();
    StartOpen(next);
  } else if (reloadAgain_) {
    StartReload();
  }
  NoteOpening();
  // Last: the box runs an event loop of its own, in which the watch may start a reload, so the
  // decode that ended must be wholly settled first.
  if (toShow) RunGuarded([&] { std::rethrow_exception(toShow); });
}

}  // namespace flipstrip
