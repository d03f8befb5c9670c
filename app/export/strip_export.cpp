#include "app/export/strip_export.h"

#include <string>

#include "app/export/cycle_recording.h"
#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "engine/cell_source.h"
#include "platform/bitmap.h"
#include "platform/picture_file.h"

namespace flipstrip {

AnimationWriteResult ExportStrip(const StripExportSettings& settings) {
  TBitmap strip;
  DecodePictureFile(settings.strip, strip);
  const PlaySettings& play = settings.play;
  const SheetCount counted = CountGrid(play, strip.Width(), strip.Height());
  const GridCells cells(play, counted);
  CheckCycleRecordable(strip, cells, play);
  if (!play.Layout.AllRows && play.Layout.Row >= counted.Rows)
    throw EExportError(FormatMessage(messages::kNoSuchRow, std::to_string(play.Layout.Row)));
  return WriteAnimationFile(settings.out, RecordCycle(strip, cells, play));
}

}  // namespace flipstrip
