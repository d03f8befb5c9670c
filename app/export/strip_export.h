#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/export/animation_file.h"
#include "engine/sheet_layout.h"
#include "platform/backdrop.h"

namespace flipstrip {

// An export without a window: a strip file and the settings of the main window as its fields and
// menus would hold them, at the window's own values unless given.
struct StripExportSettings {
  std::string strip;  // the picture to read
  std::string out;    // the file to write, its format by its extension
  std::int32_t width = 29;
  std::int32_t height = 29;
  std::int32_t pauseMs = 30;
  std::int32_t repeatDelay = 0;
  bool backward = false;
  std::int32_t row = 0;  // unless allRows
  bool allRows = false;
  SheetSpacing spacing;
  int zoom = 1;
  TBackdrop backdrop = TBackdrop::Colour(clBlack);
};

// Reads the strip with the platform's readers, sets a playback up with the engine's own commands as
// the window's controls would (the size texts applied, the pause and the delay set, the direction,
// the spacing, all rows or the row), records one cycle (RecordCycle) and writes it
// (WriteAnimationFile). Throws what those throw, EExportError(kNoSuchRow) for a row past the
// sheet's last, which the window could not play, and, before reading anything, what
// RefuseToReplaceTheStrip throws for an out that is the strip's own file. keepGoing, when given, is
// asked as the strip is read and after each frame written: false stops the export with
// ExportCancelled, leaving nothing.
AnimationWriteResult ExportStrip(const StripExportSettings& settings, const std::function<bool()>& keepGoing = {});

}  // namespace flipstrip
