#include "engine/playback.h"

#include <optional>

#include "platform/backdrop.h"
#include "platform/convert.h"

namespace flipstrip {

namespace {

// The playback counters are signed 32-bit. Sums are formed in 64 bits and wrapped back, as the
// machine would, so that a pasted extreme value gives an odd cell, never undefined behaviour. Where
// a cell stands is the sheet cut's business, which never wraps.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

void Playback::Tick() {
  ComposeFrame();
  Advance();
  Present();
}

void Playback::ShowCurrentCell() {
  ComposeFrame();
  Present();
}

void Playback::ComposeFrame() {
  ViewerState& s = state_;
  s.CellRect = CutOf(s).Cell(PlayedCell(s.Layout, s.Counted, s.FrameIndex));
  // The backdrop (black unless the artist chose another, anchored at the frame's top-left), and
  // the cell over it: a plain copy for an opaque strip, source-over where it has transparent
  // pixels. Whatever of the cell lies outside the strip shows the backdrop.
  DrawOverBackdrop(s.FrameBitmap, Rect(0, 0, s.SpriteWidth, s.SpriteHeight), s.Backdrop, s.FrameRect, s.StripBitmap,
                   s.CellRect);
}

void Playback::Advance() {
  // The hold applies to the cell a wrap lands on: cell 0 forward, the last cell backward.
  //   forward, 3 cells, delay 2:  0 1 2 0 0 0 1 2 0 0 0 ...
  //   backward:                   0 2 2 2 1 0 2 2 2 1 0 ...
  ViewerState& s = state_;
  if (s.DelayLeft > 0)
    --s.DelayLeft;
  else
    s.FrameIndex = Wrapped(std::int64_t{s.FrameIndex} + s.Step);
  if (WrapFrameIndex()) s.DelayLeft = s.RepeatDelay;
}

bool Playback::WrapFrameIndex() {
  ViewerState& s = state_;
  bool wrapped = false;
  if (s.FrameIndex >= s.SpriteCount) {
    s.FrameIndex = 0;
    wrapped = true;
  }
  // A test of its own: with no cells at all, backward play settles on cell -1, a black frame.
  if (s.FrameIndex < 0) {
    s.FrameIndex = Wrapped(std::int64_t{s.SpriteCount} - 1);
    wrapped = true;
  }
  return wrapped;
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
  const SheetCut cut{width, countedHeight, AtLeastZero(s.Layout.Spacing)};
  c.Lkol.SetText(IntToStr(CellsPlayed(s.Layout, cut.Count(s.StripWidth, s.StripHeight))));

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
  s.Counted = CutOf(s).Count(s.StripWidth, s.StripHeight);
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
  s.FrameIndex = Wrapped(std::int64_t{s.FrameIndex} + by);
  WrapFrameIndex();
  ShowCurrentCell();
}

void Playback::StartOrStop() {
  if (!ApplySpriteSize()) return;
  state_.FrameIndex = 0;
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
  controls_.Timer_Game.SetInterval(static_cast<std::uint32_t>(StrToInt(field.Text())));
}

void Playback::SetRepeatDelay() {
  TextControl& field = controls_.Edit2;
  if (field.Text().empty()) field.SetText("0");
  state_.RepeatDelay = StrToInt(field.Text());
}

}  // namespace flipstrip
