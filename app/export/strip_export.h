#pragma once

#include <functional>
#include <string>

#include "app/export/animation_file.h"
#include "engine/play_settings.h"

namespace flipstrip {

// An export without a window: a strip file, the file to write, and what plays, the window's
// designed settings with its designed size applied unless given otherwise.
struct StripExportSettings {
  std::string strip;  // the picture to read, or a sprite sheet's data file; kStandardInputName reads standard input
  std::string out;    // the file to write, its format by its extension
  PlaySettings play = DesignedPlaySettings();

  friend bool operator==(const StripExportSettings&, const StripExportSettings&) = default;
};

// Reads the strip with the platform's readers, cuts it by the settings as the window's applied
// size does, records one cycle (RecordCycle) and writes it (WriteAnimationFile). Throws what those
// throw, EExportError(kNoSuchRow) for a row past the sheet's last, which the window could not play,
// or kTagOfAPicture when a tag is named; and, before reading anything, what RefuseToReplaceTheStrip
// throws for an out that is the strip's own file (or a data file's picture). A sprite tool's data
// file (DecodeStripFile) plays as the window plays it: the tag named (kNoSuchTag when there is none
// of that name) or every frame, at its canvas's size, the size and the layout of the settings
// playing no part. keepGoing, when given, is asked as the strip is read and after each frame
// written: false stops the export with ExportCancelled, leaving nothing.
AnimationWriteResult ExportStrip(const StripExportSettings& settings, const std::function<bool()>& keepGoing = {});

}  // namespace flipstrip
