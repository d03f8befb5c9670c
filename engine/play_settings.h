#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/sheet_layout.h"
#include "platform/backdrop.h"
#include "platform/pixel_zoom.h"
#include "platform/rect.h"

namespace flipstrip {

// The values the window is designed with: its fields' texts, the timer's interval, the direction
// checked, the backdrop and the drawing area's zoom. The layout, the command line's defaults and its
// help are all this one statement.
struct DesignedValues {
  std::int32_t SpriteWidth = 29;
  std::int32_t SpriteHeight = 29;
  std::uint32_t PauseMs = 30;
  std::int32_t RepeatDelay = 0;
  std::int32_t Step = 1;  // forward
  TBackdrop Backdrop = TBackdrop::Colour(clBlack);
  int Zoom = kMinZoom;
};
inline constexpr DesignedValues kDesigned{};

// What plays and how it shows, as one value: what the window's commands write, what the command
// line fills directly, and what a recording copies.
struct PlaySettings {
  std::int32_t SpriteWidth = 0;   // width of one cell, as last applied
  std::int32_t SpriteHeight = 0;  // height of one cell, as last applied
  SheetLayout Layout;             // which cells play and where they stand, beyond their size
  std::int32_t Step = kDesigned.Step;  // +1 plays forward, -1 backward
  bool PingPong = false;               // turns at each end instead of wrapping
  std::int32_t RepeatDelay = kDesigned.RepeatDelay;  // extra ticks the cell where a cycle begins is held
  std::uint32_t PauseMs = kDesigned.PauseMs;         // the timer's interval: how long a grid cell shows
  TBackdrop Backdrop = kDesigned.Backdrop;           // what shows through the strip's transparent parts
  int Zoom = kDesigned.Zoom;                         // the drawing area's zoom factor
  // What a sheet described by a data file plays: the animation of the tag of this name, or with
  // none every frame in the file's order; and whether each frame shows for its own duration from
  // the file where it gives one, rather than for the pause. Nothing to a grid.
  std::optional<std::string> Tag;
  bool FileDurations = true;

  friend bool operator==(const PlaySettings&, const PlaySettings&) = default;
};

// The designed settings with the designed size applied: what plays when nothing else is said.
inline PlaySettings DesignedPlaySettings() {
  PlaySettings settings;
  settings.SpriteWidth = kDesigned.SpriteWidth;
  settings.SpriteHeight = kDesigned.SpriteHeight;
  return settings;
}

// Where playback stands.
struct Playhead {
  std::int32_t FrameIndex = 0;  // the cell the next tick draws
  std::int32_t DelayLeft = 0;   // extra ticks still to hold
  bool Returning = false;       // ping-pong only: on the way back to the cell where a cycle begins
  TRect CellRect{};             // source of the current cell in the strip; recomputed by every tick
};

}  // namespace flipstrip
