#pragma once

#include <string>

#include "tests/support/engine_fakes.h"

namespace flipstrip::testing {

// The ways a rig comes to the default layout (row 0, no margin, no gap, one row), under which every
// sequence and command behaves exactly as it did before strips could be sheets.
enum class LayoutRoute {
  kUntouched,           // the layout the program starts with
  kRestoredToDefaults,  // every sheet setting used under an applied size, then set back
  kAllRowsOfOneRow,     // all rows in reading order, of a strip that has one row of cells
};

inline std::string RouteName(LayoutRoute route) {
  switch (route) {
    case LayoutRoute::kUntouched:
      return "Untouched";
    case LayoutRoute::kRestoredToDefaults:
      return "RestoredToDefaults";
    case LayoutRoute::kAllRowsOfOneRow:
      return "AllRowsOfOneRow";
  }
  return "";
}

// Takes the route on a rig whose strip is loaded and at least 25 pixels wide and 10 high, then
// forgets what its drawing area recorded and puts the size fields back as the window starts.
inline void TakeLayoutRoute(Rig& rig, LayoutRoute route) {
  if (route == LayoutRoute::kAllRowsOfOneRow) rig.playback.SetAllRows(true);
  if (route != LayoutRoute::kRestoredToDefaults) return;
  rig.EWidth.SetText("10");
  rig.EHeight.SetText("5");
  rig.playback.ApplySpriteSize();
  rig.playback.SetSpacing({1, 2, 3, 4});
  rig.playback.SetAllRows(true);
  rig.playback.PickCellAt(15, 3);
  rig.playback.SetSpacing({});
  rig.playback.SetAllRows(false);
  rig.playback.PickCellAt(12, 7);  // row 1
  rig.playback.PickCellAt(0, 0);   // and back to row 0
  rig.EWidth.SetText("29");
  rig.EHeight.SetText("29");
  rig.GameBox.widthRequests.clear();
  rig.GameBox.heightRequests.clear();
  rig.GameBox.frames = 0;
}

}  // namespace flipstrip::testing
