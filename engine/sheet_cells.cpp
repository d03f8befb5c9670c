/*
 * Maps a playing index through the animation's cycle to a sheet frame, so that its rectangle,
 * duration and drawing all come from that frame. FrameAt is the one lookup that Cell, DurationMs
 * and Draw share. AnimationOf builds the cycle and the canvas that SheetCells is then given.
 */
#include "engine/sheet_cells.h"

#include "engine/tag_cycle.h"
#include "platform/backdrop.h"
#include "platform/sheet_frame_drawing.h"

namespace flipstrip {

const SheetFrame* SheetCells::FrameAt(std::int32_t index) const {
  if (index < 0 || std::size_t(index) >= cycle_.size()) return nullptr;
  const std::int32_t frame = cycle_[std::size_t(index)];
  // The frame number is checked as well as the index, so a cycle entry past the sheet's frames
  // reads as no frame.
  if (frame < 0 || std::size_t(frame) >= sheet_.frames.size()) return nullptr;
  return &sheet_.frames[std::size_t(frame)];
}

TRect SheetCells::Cell(std::int32_t index) const {
  const SheetFrame* frame = FrameAt(index);
  return frame ? frame->sheetRect : TRect{};
}

std::uint32_t SheetCells::DurationMs(std::int32_t index) const {
  const SheetFrame* frame = FrameAt(index);
  // Without a frame, or without a duration from the file, the pause applies.
  if (settings_.FileDurations && frame && frame->durationMs) return *frame->durationMs;
  return settings_.PauseMs;
}

void SheetCells::Draw(TBitmap& frame, const TRect&, const PlaySettings& settings, const TBitmap& strip,
                      std::int32_t index) const {
  // Drawn into the sprite's size from settings; the frameRect passed in is not used.
  const TRect canvas = Rect(0, 0, settings.SpriteWidth, settings.SpriteHeight);
  if (const SheetFrame* shown = FrameAt(index))
    DrawSheetFrame(frame, canvas, settings.Backdrop, strip, *shown);
  else
    FillBackdrop(frame, canvas, settings.Backdrop);
}

SheetAnimation AnimationOf(const SheetData& sheet, const std::optional<std::string>& tag) {
  SheetAnimation animation;
  const SheetTag* chosen = tag ? FindTag(sheet.tags, *tag) : nullptr;
  std::span<const SheetFrame> frames = sheet.frames;
  if (chosen) {
    animation.tag = chosen->name;
    animation.cycle = TagCycle(*chosen);
    // The canvas comes from the tag's frames only: a tag 2..5 takes 4 frames starting at frame 2.
    frames = frames.subspan(std::size_t(chosen->from), std::size_t(chosen->to - chosen->from + 1));
  } else {
    animation.cycle = AllFramesCycle(std::int32_t(sheet.frames.size()));
  }
  animation.canvas = CanvasOf(frames);
  return animation;
}

}  // namespace flipstrip
