/*
 * Save runs the checks, the dialog and the recording on the window's thread, then hands the
 * writing to write_, a BackgroundTask. The task's progress feeds the progress window, whose cancel
 * stops the task, and Ended tidies up afterwards. animation_ is set before Start and released in
 * Ended; written_ is set by the worker and read only in Ended.
 */
#include "app/animation_saving.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <exception>

#include "app/export/animation_format.h"
#include "app/export/cycle_recording.h"
#include "app/export/own_strip_check.h"
#include "engine/play_cycle.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/file_names.h"
#include "platform/qt/system_actions.h"

namespace flipstrip {

namespace {

const char* const kTitle = "Сохранение анимации";
const char* const kTooFastForBrowsers =
    "Анимация сохранена. Кадры короче 20 мс браузеры показывают дольше, поэтому в браузере этот GIF пойдёт "
    "медленнее, чем в окне программы.";
const char* const kShortFramesInBrowsers =
    "Анимация сохранена. Кадры по 10 мс и короче браузеры показывают по 100 мс, поэтому в браузере она пойдёт "
    "медленнее, чем в окне программы.";

}  // namespace

AnimationSaving::AnimationSaving(QWidget* window)
    // Not modal: the window plays on, and may be closed, which stops the save (Cancel).
    : dialog_(window, QStringLiteral("Сохранить анимацию")), progress_(window, kTitle, Qt::NonModal) {
  dialog_.Filter = QString::fromStdString(AnimationFileFilter());
  connect(&write_, &BackgroundTask::Progressed, &progress_, &ProgressWindow::Report);
  connect(&write_, &BackgroundTask::Ended, this, &AnimationSaving::Ended);
  connect(&progress_, &ProgressWindow::Cancelled, this, &AnimationSaving::Cancel);
}

void AnimationSaving::Save(const ViewerState& state, const std::vector<std::string>& stripFiles) {
  // A second Save during a write would replace animation_ while the worker is still reading it, so
  // it returns here instead.
  if (Running()) return;
  CheckCycleRecordable(state.StripBitmap, CellsOf(state), state.Settings());
  if (!dialog_.Execute()) return;
  const std::string path = dialog_.FileName;
  for (const std::string& stripFile : stripFiles) RefuseToReplaceTheStrip(path, stripFile);
  // Checked against the frame count of a steady cycle before anything is recorded, so a file the
  // format cannot hold is refused without a recording.
  CheckAnimationWritable(path, state.SpriteWidth, state.SpriteHeight, state.Zoom,
                         SteadyCycleLength(state.SpriteCount, state.Settings()));
  // Playback ticked on while the dialog was open: the cycle is the one that plays now.
  animation_ = std::make_unique<const Animation>(RecordCycle(state));
  progress_.Begin(QStringLiteral("Сохранение «%1»…").arg(QFileInfo(FileNameText(path)).fileName()));
  // Only path is copied into the task; the task reaches animation_ and written_ through this.
  write_.Start([this, path](const TaskProgress& progress) {
    written_ = WriteAnimationFile(path, *animation_, [&](std::size_t done, std::size_t total) {
      return progress(done, total);
    });
  });
  emit RunningChanged(true);
}

void AnimationSaving::Ended(const TaskOutcome& outcome) {
  // Released first: once Ended comes, the worker no longer uses it.
  animation_.reset();
  RunGuarded([&] {
    progress_.End();
    emit RunningChanged(false);
    // Last: a box runs an event loop of its own.
    if (outcome.kind == TaskOutcome::Kind::kFailed) std::rethrow_exception(outcome.failure);
    // Only a finished write reports a slowdown; a cancelled write leaves no file to warn about.
    if (outcome.kind != TaskOutcome::Kind::kDone || written_.slowdown == BrowserSlowdown::kNone) return;
    // kGifFramesUnder20Ms gets the 20 ms text; any other slowdown gets the 10 ms one.
    System().ShowInformation(QGuiApplication::applicationDisplayName(),
                             written_.slowdown == BrowserSlowdown::kGifFramesUnder20Ms ? kTooFastForBrowsers
                                                                                       : kShortFramesInBrowsers);
  });
}

}  // namespace flipstrip
