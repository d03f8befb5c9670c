#include "app/animation_saving.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <memory>

#include "app/export/animation_format.h"
#include "app/export/cycle_recording.h"
#include "platform/qt/exception_box.h"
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
    : dialog_(window, QStringLiteral("Сохранить анимацию")), progress_(window, kTitle) {
  dialog_.Filter = QString::fromStdString(AnimationFileFilter());
  connect(&write_, &BackgroundExport::Progressed, &progress_, &LoadProgress::Report);
  connect(&write_, &BackgroundExport::Ended, this, &AnimationSaving::Ended);
  connect(&progress_, &LoadProgress::Cancelled, this, &AnimationSaving::Cancel);
}

void AnimationSaving::Save(ViewerState& state, std::uint32_t pauseMs, int zoom) {
  if (Running()) return;
  CheckCycleRecordable(state, pauseMs, zoom);
  if (!dialog_.Execute()) return;
  CheckAnimationWritable(dialog_.FileName, state.SpriteWidth, state.SpriteHeight, zoom, std::uint64_t(state.SpriteCount));
  // Playback ticked on while the dialog was open: the cycle is the one that plays now.
  auto animation = std::make_unique<const Animation>(RecordCycle(state, pauseMs, zoom));
  progress_.Begin(QStringLiteral("Сохранение «%1»…").arg(QFileInfo(QString::fromStdString(dialog_.FileName)).fileName()));
  write_.Start(dialog_.FileName, std::move(animation));
  emit RunningChanged(true);
}

void AnimationSaving::Ended(const ExportOutcome& outcome) {
  RunGuarded([&] {
    progress_.End();
    emit RunningChanged(false);
    // Last: a box runs an event loop of its own.
    if (outcome.kind == ExportOutcome::Kind::kFailed) std::rethrow_exception(outcome.failure);
    if (outcome.kind != ExportOutcome::Kind::kWritten || outcome.result.slowdown == BrowserSlowdown::kNone) return;
    System().ShowInformation(QGuiApplication::applicationDisplayName(),
                             outcome.result.slowdown == BrowserSlowdown::kGifFramesUnder20Ms ? kTooFastForBrowsers
                                                                                            : kShortFramesInBrowsers);
  });
}

}  // namespace flipstrip
