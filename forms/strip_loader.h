#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "platform/bitmap.h"
#include "platform/qt/background_decode.h"
#include "platform/qt/file_watch.h"
#include "platform/qt/load_progress.h"

class QWidget;

namespace flipstrip {

// Where the strip comes from while the program runs: a file the user opens, decoded off the
// window's thread with a progress window if that takes a while, and the same file decoded again
// whenever it changes on disk, as when an editor beside the program saves it. A decoded picture
// waits in Decoded() for the window to take it; a failed open is shown, a failed reload is not (the
// next change tries again).
class StripLoader : public QObject {
  Q_OBJECT

 public:
  explicit StripLoader(QWidget* window);

  // Called on the window's thread when Decoded() holds a new picture: a file that was opened, or
  // the opened file again after it changed.
  std::function<void()> onOpened;
  std::function<void()> onReloaded;
  // Called before every decode, which may lend Decoded() a buffer to decode into, and after one
  // that gave no picture, which gives it back.
  std::function<void()> onDecodeStarting;
  std::function<void()> onDecodeUndone;

  // Opens path; nothing while another open runs. A reload in progress gives way to it.
  void Open(const std::string& path);
  bool Opening() const { return pendingOpen_.has_value() || (decode_.Running() && !reloading_); }
  // An open or a reload is running.
  bool Busy() const { return decode_.Running(); }
  // Stops the open, which then changes nothing.
  void CancelOpen();

  // The scratch bitmap decodes go into; after the window takes a picture it holds the window's old
  // one, whose buffer the next decode reuses.
  TBitmap& Decoded() { return decoded_; }
  LoadProgress& Progress() { return progress_; }
  FileWatch& Watch() { return watch_; }

 signals:
  // An open began or ended, whatever its outcome.
  void OpeningChanged(bool opening);

 private:
  // Tells OpeningChanged when Opening() is no longer what it was.
  void NoteOpening();
  void StartOpen(const std::string& path);
  void StartReload();
  void StartDecode(const std::string& path);
  void Ended(std::exception_ptr failure, const std::string& path);

  TBitmap decoded_;
  // After decoded_, so that a decode still running when the window goes is waited for first.
  BackgroundDecode decode_;
  LoadProgress progress_;
  FileWatch watch_;
  FileWatch::Stamp opened_;                 // the opening file as its decode began
  bool reloading_ = false;                 // the running decode is a reload
  bool reloadAgain_ = false;               // the watched file changed, or its reload gave way
  std::optional<std::string> pendingOpen_;  // waits for a reload to give way
  bool wasOpening_ = false;
};

}  // namespace flipstrip
