#include "engine/playback.h"

#include "platform/convert.h"

namespace flipstrip {

namespace {

// All playback arithmetic is signed 32-bit. Products and sums are formed in 64 bits and wrapped
// back, as the machine would, so that a pasted extreme size gives an odd cell, never undefined
// behaviour.
std::int32_t Wrapped(std::int64_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

void Playback::Tick() {
  ViewerState& s = state_;
  const TRect frameArea = Rect(0, 0, s.SpriteWidth, s.SpriteHeight);

  TCanvas& frame = s.FrameBitmap.Canvas();
  frame.Brush.Color = clBlack;
  frame.FillRect(frameArea);

  const std::int32_t cellLeft = Wrapped(std::int64_t{s.FrameIndex} * s.SpriteWidth);
  s.CellRect = Rect(cellLeft, 0, Wrapped(std::int64_t{cellLeft} + s.SpriteWidth), s.SpriteHeight);
  // Whatever of the cell lies outside the strip stays black.
  frame.CopyRect(s.FrameRect, s.StripBitmap.Canvas(), s.CellRect);

  // Advance. The hold applies to the cell a wrap lands on: cell 0 forward, the last cell backward.
  //   forward, 3 cells, delay 2:  0 1 2 0 0 0 1 2 0 0 0 ...
  //   backward:                   0 2 2 2 1 0 2 2 2 1 0 ...
  if (s.DelayLeft > 0)
    --s.DelayLeft;
  else
    s.FrameIndex = Wrapped(std::int64_t{s.FrameIndex} + s.Step);
  if (s.FrameIndex >= s.SpriteCount) {
    s.FrameIndex = 0;
    s.DelayLeft = s.RepeatDelay;
  }
  // A test of its own: with no cells at all, backward play settles on cell -1, a black frame.
  if (s.FrameIndex < 0) {
    s.FrameIndex = Wrapped(std::int64_t{s.SpriteCount} - 1);
    s.DelayLeft = s.RepeatDelay;
  }

  controls_.GameBox.DrawFrame(s.FrameBitmap, frameArea);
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
  const std::int32_t count = s.StripWidth / width;
  c.Lkol.SetText(IntToStr(count));

  s.SpriteWidth = StrToInt(c.EWidth.Text());
  s.SpriteHeight = StrToInt(c.EHeight.Text());
  s.SpriteCount = count;
  s.FrameRect = Rect(0, 0, s.SpriteWidth, s.SpriteHeight);
  c.GameBox.RequestWidth(s.SpriteWidth);
  c.GameBox.RequestHeight(s.SpriteHeight);
  s.FrameBitmap.SetWidth(s.SpriteWidth);
  s.FrameBitmap.SetHeight(s.SpriteHeight);
  return true;
}

void Playback::RecountSprites() {
  ViewerState& s = state_;
  if (s.SpriteWidth <= 0) return;
  s.SpriteCount = s.StripWidth / s.SpriteWidth;
  controls_.Lkol.SetText(IntToStr(s.SpriteCount));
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
