#pragma once

#include <QObject>
#include <cstdint>

#include "app/background_export.h"
#include "app/load_progress.h"
#include "engine/viewer_state.h"
#include "platform/qt/save_dialog.h"

class QWidget;

namespace flipstrip {

// Saving what plays as an animation file: the save dialog asks for a name, whose extension picks
// the format (its filters are the formats' table, AnimationFileFilter), and what the format cannot
// write is refused before recording (CheckAnimationWritable); one cycle is recorded from the viewer state at once, on the window's thread
// (RecordCycle), and written off it (BackgroundExport) while the window plays on, with a progress
// window for a write longer than a moment, whose "Отмена" leaves no file. A failure shows in the
// application's box; a file that browsers play slower than the window gets a word once it is in
// place, saying which frames. One export at a time.
class AnimationSaving : public QObject {
  Q_OBJECT

 public:
  explicit AnimationSaving(QWidget* window);

  // Saves one cycle as the window plays it with the timer's interval pauseMs and the drawing area
  // at zoom. Nothing while an export runs. Nothing to write is refused before the dialog opens,
  // with what CheckCycleRecordable throws; a recording that fails throws too, and starts no write.
  void Save(ViewerState& state, std::uint32_t pauseMs, int zoom);
  bool Running() const { return write_.Running(); }
  // Stops the running write, which then leaves nothing.
  void Cancel() { write_.Cancel(); }

  TSaveDialog& Dialog() { return dialog_; }
  LoadProgress& Progress() { return progress_; }

 signals:
  // An export began or ended, whatever its outcome.
  void RunningChanged(bool running);

 private:
  void Ended(const ExportOutcome& outcome);

  TSaveDialog dialog_;
  LoadProgress progress_;
  // Last, so that a write still running when the window goes is waited for first.
  BackgroundExport write_;
};

}  // namespace flipstrip
