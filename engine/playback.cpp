#include "engine/playback.h"

#include <optional>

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
  const StateCells cells = CellsOf(s);
  s.CellRect = cells.Cell(s.FrameIndex);
  cells.Draw(s.FrameBitmap, s.FrameRect, s.Settings(), s.StripBitmap, s.FrameIndex);
}

void Playback::Present() {
  const ViewerState& s = state_;
  controls_.GameBox.DrawFrame(s.FrameBitmap, Rect(0, 0, s.SpriteWidth, s.SpriteHeight));
}

bool Playback::ApplySpriteSize() {
  ViewerState& s = state_;
  const PlaybackControls& c = controls_;
  if (s.Sheet) {
    if (c.EWidth.Text() == IntToStr(s.SpriteWidth) && c.EHeight.Text() == IntToStr(s.SpriteHeight)) return true;
    PlayGrid();
  }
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

void Playback::PlaySheet(std::shared_ptr<const SheetData> sheet, std::optional<std::string> tag) {
  ShowSheet(std::move(sheet), tag);
  state_.FrameIndex = 0;
  state_.DelayLeft = 0;
  state_.Returning = false;
}

void Playback::ReloadSheet(std::shared_ptr<const SheetData> sheet) { ShowSheet(std::move(sheet), state_.Tag); }

void Playback::ShowSheet(std::shared_ptr<const SheetData> sheet, const std::optional<std::string>& tag) {
  ViewerState& s = state_;
  const PlaybackControls& c = controls_;
  SheetAnimation animation = AnimationOf(*sheet, tag);
  s.FrameBitmap.SetWidth(animation.canvas.width);
  s.FrameBitmap.SetHeight(animation.canvas.height);
  s.Sheet = std::move(sheet);
  s.Tag = std::move(animation.tag);
  s.SheetCycle = std::move(animation.cycle);
  s.SpriteWidth = animation.canvas.width;
  s.SpriteHeight = animation.canvas.height;
  s.SpriteCount = std::int32_t(s.SheetCycle.size());
  s.FrameRect = Rect(0, 0, s.SpriteWidth, s.SpriteHeight);
  c.EWidth.SetText(IntToStr(s.SpriteWidth));
  c.EHeight.SetText(IntToStr(s.SpriteHeight));
  c.Lkol.SetText(IntToStr(s.SpriteCount));
  c.GameBox.RequestWidth(s.SpriteWidth);
  c.GameBox.RequestHeight(s.SpriteHeight);
}

void Playback::PlayGrid() {
  state_.Sheet.reset();
  state_.SheetCycle.clear();
  state_.Tag.reset();
}

void Playback::CountCells() {
  ViewerState& s = state_;
  s.Counted = CountGrid(s, s.StripWidth, s.StripHeight);
  s.SpriteCount = CellsPlayed(s.Layout, s.Counted);
}

void Playback::RecountSprites() {
  // A sheet's frames are its data file's, not a cut's.
  if (state_.SpriteWidth <= 0 || state_.Sheet) return;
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
  // Without an applied size the layout waits for the next one, which counts by it; so it does
  // while a sheet's animation plays.
  if (state_.SpriteWidth <= 0 || state_.Sheet) return;
  RecountSprites();
  state_.FrameIndex = 0;
}

bool Playback::PickFrameAt(std::int32_t x, std::int32_t y) {
  ViewerState& s = state_;
  const StateCells cells = CellsOf(s);
  for (std::int32_t index = 0; index < cells.Count(); ++index) {
    const TRect cell = cells.Cell(index);
    if (x < cell.Left || x >= cell.Right || y < cell.Top || y >= cell.Bottom) continue;
    s.FrameIndex = index;
    s.DelayLeft = 0;
    if (!Playing()) ShowCurrentCell();
    return true;
  }
  return false;
}

bool Playback::PickCellAt(std::int32_t x, std::int32_t y) {
  ViewerState& s = state_;
  if (s.Sheet) return PickFrameAt(x, y);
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
  state_.FileDurations = false;
  controls_.Timer_Game.SetInterval(state_.PauseMs);
}

void Playback::SetRepeatDelay() {
  TextControl& field = controls_.Edit2;
  if (field.Text().empty()) field.SetText("0");
  state_.RepeatDelay = StrToInt(field.Text());
}

}  // namespace flipstrip
