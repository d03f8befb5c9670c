#include "app/export/strip_export.h"

#include <string>

#include "app/export/animation_format.h"
#include "app/export/cycle_recording.h"
#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "app/export/export_progress.h"
#include "app/export/own_strip_check.h"
#include "app/export/sheet_tags.h"
#include "engine/cell_source.h"
#include "engine/play_cycle.h"
#include "engine/sheet_cells.h"
#include "platform/bitmap.h"
#include "platform/decode_options.h"
#include "platform/picture_file.h"
#include "platform/strip_file.h"

namespace flipstrip {

namespace {

// The strip a name gives: standard input's picture, or a file's (a picture, or a data file's sheet).
StripFile DecodeStrip(const std::string& name, TBitmap& strip, const DecodeOptions& reading) {
  if (name == kStandardInputName) {
    DecodeStandardInput(strip, reading);
    return {};
  }
  return DecodeStripFile(name, strip, reading);
}

// One cycle of cells recorded and written, once what the recording and the format refuse has been
// refused; keepGoing, when given, is asked after each frame written.
AnimationWriteResult WriteCycle(const StripExportSettings& settings, const TBitmap& strip, const CellSource& cells,
                                const PlaySettings& play, const std::function<bool()>& keepGoing) {
  CheckCycleRecordable(strip, cells, play);
  CheckAnimationWritable(settings.out, play.SpriteWidth, play.SpriteHeight, play.Zoom,
                         SteadyCycleLength(cells.Count(), play));
  const Animation animation = RecordCycle(strip, cells, play);
  ExportProgress writing;
  if (keepGoing) writing = [&](std::size_t, std::size_t) { return keepGoing(); };
  return WriteAnimationFile(settings.out, animation, writing);
}

// The sheet's animation the settings name, at its canvas's size, as the window plays it.
AnimationWriteResult ExportSheet(const StripExportSettings& settings, const StripFile& file, const TBitmap& picture,
                                 const std::function<bool()>& keepGoing) {
  RefuseToReplaceTheStrip(settings.out, file.picture);
  PlaySettings play = settings.play;
  if (play.Tag) CheckTagExists(*file.sheet, *play.Tag);
  const SheetAnimation animation = AnimationOf(*file.sheet, play.Tag);
  play.SpriteWidth = animation.canvas.width;
  play.SpriteHeight = animation.canvas.height;
  return WriteCycle(settings, picture, SheetCells(*file.sheet, animation.cycle, play), play, keepGoing);
}

}  // namespace

AnimationWriteResult ExportStrip(const StripExportSettings& settings, const std::function<bool()>& keepGoing) {
  RefuseToReplaceTheStrip(settings.out, settings.strip);
  TBitmap strip;
  DecodeOptions reading;
  if (keepGoing) reading.progress = [&](std::uint64_t, std::uint64_t) { return keepGoing(); };
  StripFile file;
  try {
    file = DecodeStrip(settings.strip, strip, reading);
  } catch (const DecodeCancelled&) {
    throw ExportCancelled();
  }
  if (file.sheet) return ExportSheet(settings, file, strip, keepGoing);
  const PlaySettings& play = settings.play;
  if (play.Tag) throw EExportError(FormatMessage(messages::kTagOfAPicture, settings.strip));
  const SheetCount counted = CountGrid(play, strip.Width(), strip.Height());
  const GridCells cells(play, counted);
  CheckCycleRecordable(strip, cells, play);
  if (!play.Layout.AllRows && play.Layout.Row >= counted.Rows)
    throw EExportError(FormatMessage(messages::kNoSuchRow, std::to_string(play.Layout.Row)));
  return WriteCycle(settings, strip, cells, play, keepGoing);
}

}  // namespace flipstrip
