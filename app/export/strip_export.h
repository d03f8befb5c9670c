#pragma once

#include <functional>
#include <string>

#include "app/export/animation_file.h"
#include "engine/play_settings.h"

namespace flipstrip {

// An export without a window: a strip file, the file to write, and what plays, the window's
// designed settings with its designed size applied unless given otherwise.
struct StripExportSettings {
  std::string strip;  // the picture to read; kStandardInputName reads standard input
  std::string out;    // the file to write, its format by its extension
  PlaySettings play = DesignedPlaySettings();

  friend bool operator==(const StripExportSettings&, const StripExportSettings&) = default;
};

// Reads the strip with the platform's readers, cuts it by the settings as the window's applied
// size does, records one cycle (RecordCycle) and writes it (WriteAnimationFile). Throws what those
// throw, EExportError(kNoSuchRow) for a row past the sheet's last, which the window could not play,
// and, before reading anything, what RefuseToReplaceTheStrip throws for an out that is the strip's
// own file. keepGoing, when given, is asked as the strip is read and after each frame written:
// false stops the export with ExportCancelled, leaving nothing.
AnimationWriteResult ExportStrip(const StripExportSettings& settings, const std::function<bool()>& keepGoing = {});

}  // namespace flipstrip
