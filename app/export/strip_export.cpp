#include "app/export/strip_export.h"

#include <string>

#include "app/export/cycle_recording.h"
#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/sheet_tags.h"
#include "engine/cell_source.h"
#include "engine/sheet_cells.h"
#include "platform/bitmap.h"
#include "platform/strip_file.h"

namespace flipstrip {

namespace {

// The sheet's animation the settings name, at its canvas's size, as the window plays it.
AnimationWriteResult ExportSheet(const StripExportSettings& settings, const SheetData& sheet, const TBitmap& picture) {
  PlaySettings play = settings.play;
  if (play.Tag) CheckTagExists(sheet, *play.Tag);
  const SheetAnimation animation = AnimationOf(sheet, play.Tag);
  play.SpriteWidth = animation.canvas.width;
  play.SpriteHeight = animation.canvas.height;
  const SheetCells cells(sheet, animation.cycle, play);
  return WriteAnimationFile(settings.out, RecordCycle(picture, cells, play));
}

}  // namespace

AnimationWriteResult ExportStrip(const StripExportSettings& settings) {
  TBitmap strip;
  const StripFile file = DecodeStripFile(settings.strip, strip);
  if (file.sheet) return ExportSheet(settings, *file.sheet, strip);
  const PlaySettings& play = settings.play;
  if (play.Tag) throw EExportError(FormatMessage(messages::kTagOfAPicture, settings.strip));
  const SheetCount counted = CountGrid(play, strip.Width(), strip.Height());
  const GridCells cells(play, counted);
  CheckCycleRecordable(strip, cells, play);
  if (!play.Layout.AllRows && play.Layout.Row >= counted.Rows)
    throw EExportError(FormatMessage(messages::kNoSuchRow, std::to_string(play.Layout.Row)));
  return WriteAnimationFile(settings.out, RecordCycle(strip, cells, play));
}

}  // namespace flipstrip
