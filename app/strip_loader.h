#pragma once

#include <QObject>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_watch.h"
#include "app/load_phases.h"
#include "app/progress_window.h"
#include "app/strip_origin.h"
#include "platform/bitmap.h"
#include "platform/qt/background_decode.h"
#include "platform/sheet_data/sheet_data.h"

class QWidget;

namespace flipstrip {

// Where the strip comes from while the program runs: a file the user opens, decoded off the
// window's thread with a progress window if that takes a while, and the same file decoded again
// whenever it changes on disk, as when an editor beside the program saves it. A sprite tool's data
// file opens with the picture it names, and a change of either loads both again. A picture with no
// file (pasted, or from standard input) opens the same way and is then followed by no watch. Its phases and their
// transitions are NextLoadStep's. A decoded picture waits in Decoded() for the window, told by
// Loaded; a failed open is shown, a failed reload is not (the next change tries again).
class StripLoader : public QObject {
  Q_OBJECT

 public:
  explicit StripLoader(QWidget* window);

  // Opens path; nothing while another open runs. A reload in progress gives way to it.
  void Open(const std::string& path) { Open(StripOrigin::File(path)); }
  // The same for a strip from anywhere; once it is opened, only a file is watched.
  void Open(StripOrigin origin);
  // Stops the open, which then changes nothing.
  void CancelOpen();

  bool Opening() const { return IsOpening(phase_); }
  // The file the window's strip was read from, in the system's bytes: the one opened last; none
  // before any opened, while the built-in sample plays.
  const std::optional<std::string>& StripFile() const { return stripFile_; }
  // Every file the strip was read from: StripFile, and for a sprite tool's data file the picture it
  // names too; none for the sample or a picture with no file.
  std::vector<std::string> StripFiles() const;
  bool Busy() const { return IsBusy(phase_); }

  // The bitmap decodes go into. When Loaded comes it holds the new picture, for the window to take
  // (AdoptDecoded), leaving its old strip here, whose buffer the next decode reuses.
  TBitmap& Decoded() { return decoded_; }
  // When Loaded comes: the sheet the opened data file describes, whose picture Decoded() holds;
  // none when the file opened was a picture.
  const std::shared_ptr<const SheetData>& DecodedSheet() const { return decodedSheet_; }
  ProgressWindow& Progress() { return progress_; }
  // Where the strip the window took last with LoadUse::kOpened came from.
  StripOrigin::Kind Shown() const { return shown_; }
  FileWatch& Watch() { return watch_; }

 signals:
  // Decoded() holds a picture the window takes: a file that was opened, or the opened file again.
  void Loaded(flipstrip::LoadUse use);
  // An open began or ended, whatever its outcome.
  void OpeningChanged(bool opening);

 private:
  void Handle(LoadEvent event, const DecodeOutcome& outcome = {});
  void StartOpen();
  void StartReload();

  LoadPhase phase_ = LoadPhase::kIdle;
  StripOrigin opening_;      // what the user opened last
  StripOrigin::Kind shown_ = StripOrigin::Kind::kSample;
  std::optional<std::string> stripFile_;
  std::string sheetPicture_;  // the picture of the sheet StripFile describes, if it is a data file
  FileWatch::Stamp opened_;  // the opening file as its decode began
  TBitmap decoded_;
  std::shared_ptr<const SheetData> decodedSheet_;
  // After decoded_, so that a decode still running when the window goes is waited for first.
  BackgroundDecode decode_;
  ProgressWindow progress_;
  FileWatch watch_;
};

}  // namespace flipstrip
