#include "engine/playback.h"

#include <optional>

#include "engine/cell_drawing.h"
#include "engine/play_cycle.h"
#include "platform/convert.h"

namespace flipstrip {

void Playback::Tick() {
  ComposeFrame();
  const std::int32_t drawn = state_.FrameIndex;
  AdvancePlayhead(state_.Head(), state_.SpriteCount, state_.Settings());
  Present();
  // The timer's next interval is how long the cell just drawn shows: for a grid, the pause it
  // already has, which changes nothing.
  controls_.Timer_Game.SetInterval(CellsOf(state_).DurationMs(drawn));
}

void Playback::ShowCurrentCell() {
  ComposeFrame();
  Present();
}

void Playback::ComposeFrame() {
  ViewerState& s = state_;
  s.CellRect = CellsOf(s).Cell(s.FrameIndex);
  ComposeCell(s.FrameBitmap, s.FrameRect, s.Settings(), s.StripBitmap, s.CellRect);
}

void Playback::Present() {
  const ViewerState& s = state_;
  controls_.GameBox.DrawFrame(s.FrameBitmap, Rect(0, 0, s.SpriteWidth, s.SpriteHeight));
}

bool Playback::ApplySpriteSize() {
  ViewerState& s = state_;
  const PlaybackControls& c = controls_;
  s.SpriteCount = 0;
  s.SpriteWidth = 0;
  s.SpriteHeight = 0;
  if (c.EWidth.Text().empty()) c.EWidth.SetText("0");
  if (c.EHeight.Text().empty()) c.EHeight.SetText("0");

  const std::int32_t width = StrToInt(c.EWidth.Text());
  if (width <= 0) {
    c.Lkol.SetText("0");
    return false;
  }
  // The count shows before the height is read, as it always has: one row's cells need only the
  // width. All rows need the height as well, which is then read here first.
  const std::int32_t countedHeight = s.Layout.AllRows ? StrToInt(c.EHeight.Text()) : 0;
  PlaySettings counting = s.Settings();
  counting.SpriteWidth = width;
  counting.SpriteHeight = countedHeight;
  c.Lkol.SetText(IntToStr(CellsPlayed(s.Layout, CountGrid(counting, s.StripWidth, s.StripHeight))));

  s.SpriteWidth = StrToInt(c.EWidth.Text());
  s.SpriteHeight = StrToInt(c.EHeight.Text());
  CountCells();
  s.FrameRect = Rect(0, 0, s.SpriteWidth, s.SpriteHeight);
  c.GameBox.RequestWidth(s.SpriteWidth);
  c.GameBox.RequestHeight(s.SpriteHeight);
  s.FrameBitmap.SetWidth(s.SpriteWidth);
  s.FrameBitmap.SetHeight(s.SpriteHeight);
  return true;
}

void Playback::CountCells() {
  ViewerState& s = state_;
  s.Counted = CountGrid(s, s.StripWidth, s.StripHeight);
  s.SpriteCount = CellsPlayed(s.Layout, s.Counted);
}

void Playback::RecountSprites() {
  if (state_.SpriteWidth <= 0) return;
  CountCells();
  controls_.Lkol.SetText(IntToStr(state_.SpriteCount));
}

void Playback::SetSpacing(const SheetSpacing& spacing) {
  const SheetSpacing kept = AtLeastZero(spacing);
  if (kept == state_.Layout.Spacing) return;
  state_.Layout.Spacing = kept;
  LayoutChanged();
}

void Playback::SetAllRows(bool allRows) {
  if (allRows == state_.Layout.AllRows) return;
  state_.Layout.AllRows = allRows;
  LayoutChanged();
}

void Playback::LayoutChanged() {
  // Without an applied size the layout waits for the next one, which counts by it.
  if (state_.SpriteWidth <= 0) return;
  RecountSprites();
  state_.FrameIndex = 0;
}

bool Playback::PickCellAt(std::int32_t x, std::int32_t y) {
  ViewerState& s = state_;
  if (s.SpriteWidth <= 0 || x < 0 || y < 0 || x >= s.StripWidth || y >= s.StripHeight) return false;
  const std::optional<CellPlace> cell = CutOf(s).CellAt(x, y, s.Counted);
  if (!cell) return false;
  if (s.Layout.AllRows) {
    const std::int64_t index = std::int64_t{cell->Row} * s.Counted.Columns + cell->Column;
    // Past INT32_MAX cells, which the count stops at, there is no index to play.
    if (index >= s.SpriteCount) return false;
    s.FrameIndex = std::int32_t(index);
  } else {
    s.Layout.Row = cell->Row;
    s.FrameIndex = cell->Column;
  }
  s.DelayLeft = 0;
  if (!Playing()) ShowCurrentCell();
  return true;
}

void Playback::StepWhileStopped(std::int32_t by) {
  ViewerState& s = state_;
  if (Playing() || s.SpriteCount <= 0) return;
  s.FrameIndex = static_cast<std::int32_t>(std::int64_t{s.FrameIndex} + by);
  WrapFrameIndex(s.Head(), s.SpriteCount);
  ShowCurrentCell();
}

void Playback::StartOrStop() {
  if (!ApplySpriteSize()) return;
  state_.FrameIndex = 0;
  // A fresh cycle: ping-pong sets out from cell 0 in the direction of play.
  state_.Returning = false;
  TTimer& timer = controls_.Timer_Game;
  if (!timer.Enabled()) {
    timer.SetEnabled(true);
    controls_.BitBtn1.SetEnabled(false);
  } else {
    timer.SetEnabled(false);
    controls_.BitBtn1.SetEnabled(true);
  }
}

void Playback::SetPause() {
  TextControl& field = controls_.Edit1;
  if (field.Text().empty() || field.Text() == "0") field.SetText("30");
  // The interval is unsigned: a pasted negative pause becomes a very long one.
  state_.PauseMs = static_cast<std::uint32_t>(StrToInt(field.Text()));
  controls_.Timer_Game.SetInterval(state_.PauseMs);
}

void Playback::SetRepeatDelay() {
  TextControl& field = controls_.Edit2;
  if (field.Text().empty()) field.SetText("0");
  state_.RepeatDelay = StrToInt(field.Text());
}

}  // namespace flipstrip
