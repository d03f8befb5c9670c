#include "app/export/strip_export.h"

#include <string>

#include "app/export/animation_format.h"
#include "app/export/cycle_recording.h"
#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/export_progress.h"
#include "app/export/own_strip_check.h"
#include "engine/play_cycle.h"
#include "engine/cell_source.h"
#include "platform/bitmap.h"
#include "platform/decode_options.h"
#include "platform/picture_file.h"

namespace flipstrip {

AnimationWriteResult ExportStrip(const StripExportSettings& settings, const std::function<bool()>& keepGoing) {
  RefuseToReplaceTheStrip(settings.out, settings.strip);
  TBitmap strip;
  DecodeOptions reading;
  if (keepGoing) reading.progress = [&](std::uint64_t, std::uint64_t) { return keepGoing(); };
  try {
    DecodePictureFileOrInput(settings.strip, strip, reading);
  } catch (const DecodeCancelled&) {
    throw ExportCancelled();
  }
  const PlaySettings& play = settings.play;
  const SheetCount counted = CountGrid(play, strip.Width(), strip.Height());
  const GridCells cells(play, counted);
  CheckCycleRecordable(strip, cells, play);
  if (!play.Layout.AllRows && play.Layout.Row >= counted.Rows)
    throw EExportError(FormatMessage(messages::kNoSuchRow, std::to_string(play.Layout.Row)));

  CheckAnimationWritable(settings.out, play.SpriteWidth, play.SpriteHeight, play.Zoom,
                         SteadyCycleLength(cells.Count(), play));
  const Animation animation = RecordCycle(strip, cells, play);
  ExportProgress writing;
  if (keepGoing) writing = [&](std::size_t, std::size_t) { return keepGoing(); };
  return WriteAnimationFile(settings.out, animation, writing);
}

}  // namespace flipstrip
