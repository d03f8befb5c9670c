#pragma once

#include <cstdint>
#include <string>

#include "app/export/animation_file.h"
#include "engine/sheet_layout.h"
#include "platform/backdrop.h"

namespace flipstrip {

// An export without a window: a strip file and the settings of the main window as its fields and
// menus would hold them, at the window's own values unless given.
struct StripExportSettings {
  std::string strip;  // the picture to read; kStandardInputName reads standard input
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
// (WriteAnimationFile). Throws what those throw, and EExportError(kNoSuchRow) for a row past the
// sheet's last, which the window could not play.
AnimationWriteResult ExportStrip(const StripExportSettings& settings);

}  // namespace flipstrip
