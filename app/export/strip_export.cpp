#include "app/export/strip_export.h"

#include "app/export/animation_format.h"
#include "app/export/cycle_recording.h"
#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/windowless_controls.h"
#include "engine/playback.h"
#include "engine/viewer_state.h"
#include "platform/convert.h"
#include "platform/picture_file.h"

namespace flipstrip {

AnimationWriteResult ExportStrip(const StripExportSettings& settings) {
  ViewerState state;
  DecodePictureFile(settings.strip, state.StripBitmap);
  state.StripWidth = state.StripBitmap.Width();
  state.StripHeight = state.StripBitmap.Height();
  state.Backdrop = settings.backdrop;

  WindowlessControls controls;
  UnshownArea area;
  Playback playback(state, controls.DrawingOn(area));
  playback.SetSpacing(settings.spacing);
  playback.SetAllRows(settings.allRows);
  state.Layout.Row = settings.row;
  controls.EWidth.SetText(IntToStr(settings.width));
  controls.EHeight.SetText(IntToStr(settings.height));
  playback.ApplySpriteSize();
  controls.Edit1.SetText(IntToStr(settings.pauseMs));
  playback.SetPause();
  controls.Edit2.SetText(IntToStr(settings.repeatDelay));
  playback.SetRepeatDelay();
  if (settings.backward)
    playback.PlayBackward();
  else
    playback.PlayForward();
  const std::uint32_t pauseMs = controls.Timer_Game.Interval();
  CheckCycleRecordable(state, pauseMs, settings.zoom);
  if (!settings.allRows && settings.row >= state.Counted.Rows)
    throw EExportError(FormatMessage(messages::kNoSuchRow, IntToStr(settings.row)));

  CheckAnimationWritable(settings.out, state.SpriteWidth, state.SpriteHeight, settings.zoom,
                         std::uint64_t(state.SpriteCount));
  const Animation animation = RecordCycle(state, pauseMs, settings.zoom);
  return WriteAnimationFile(settings.out, animation);
}

}  // namespace flipstrip
