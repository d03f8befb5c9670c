#pragma once

#include <QObject>
#include <cstdint>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "app/export/animation.h"
#include "app/export/animation_file.h"
#include "app/progress_window.h"
#include "engine/viewer_state.h"
#include "platform/qt/background_task.h"
#include "platform/qt/save_dialog.h"

class QWidget;

namespace flipstrip {

// Saving what plays as an animation file: the save dialog asks for a name, whose extension picks
// the format (its filters are the formats' table, AnimationFileFilter), and what the format cannot
// write is refused before recording (CheckAnimationWritable); one cycle is recorded from the viewer
// state at once, on the window's thread (RecordCycle), and written off it (WriteAnimationFile as a
// BackgroundTask) while the window plays on, with a progress window for a write longer than a
// moment, whose "Отмена" leaves no file. A failure shows in the application's box; a file that
// browsers play slower than the window gets a word once it is in place, saying which frames. One
// export at a time.
class AnimationSaving : public QObject {
  Q_OBJECT

 public:
  explicit AnimationSaving(QWidget* window);

  // Saves one cycle as the window plays state. Nothing while an export runs. Nothing to write is
  // refused before the dialog opens, with what CheckCycleRecordable throws; a name that is the
  // strip's own file (one of stripFiles, the files it was read from: none for a strip without a
  // file) after it, with what RefuseToReplaceTheStrip throws; a recording that fails throws too.
  // None of them starts a write.
  void Save(const ViewerState& state, const std::vector<std::string>& stripFiles);
  bool Running() const { return write_.Running(); }
  // Stops the running write, which then leaves nothing.
  void Cancel() { write_.Cancel(); }

  TSaveDialog& Dialog() { return dialog_; }
  ProgressWindow& Progress() { return progress_; }

 signals:
  // An export began or ended, whatever its outcome.
  void RunningChanged(bool running);

 private:
  void Ended(const TaskOutcome& outcome);

  TSaveDialog dialog_;
  ProgressWindow progress_;
  std::unique_ptr<const Animation> animation_;  // the worker's while it writes
  AnimationWriteResult written_;                // the worker's, read once it has ended
  // Last, so that a write still running when the window goes is waited for first.
  BackgroundTask write_;
};

}  // namespace flipstrip
