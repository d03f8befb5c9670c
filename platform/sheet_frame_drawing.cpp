#include "platform/sheet_frame_drawing.h"

#include <algorithm>
#include <cstdint>

#include "platform/pixel_blend.h"

namespace flipstrip {

namespace {

TRect Intersection(const TRect& a, const TRect& b) {
  return Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
              std::min(a.Bottom, b.Bottom));
}

// Where the sprite lands in bitmap, its canvas at the top-left of the animation's canvas; cut to the
// 32-bit range where it would pass it.
TRect SpriteDest(const TRect& canvas, const SheetFrame& frame) {
  const auto at = [](std::int64_t origin, std::int64_t offset) {
    return std::int32_t(std::clamp<std::int64_t>(origin + offset, INT32_MIN, INT32_MAX));
  };
  return Rect(at(canvas.Left, frame.spriteRect.Left), at(canvas.Top, frame.spriteRect.Top),
              at(canvas.Left, frame.spriteRect.Right), at(canvas.Top, frame.spriteRect.Bottom));
}

// The sprite's pixel (x, y), stored turned 90° clockwise in source (the sprite's height across):
// source pixel (source.Right − 1 − y, source.Top + x). So a row of the sprite is a column of the
// sheet read downwards, and each row is blended as a run of one-pixel rows.
void BlendTurnedBack(TBitmap& bitmap, const TRect& dest, const TRect& shown, const TBitmap& sheet,
                     const TRect& source) {
  // Sprite columns and rows whose pixels lie in the sheet, and in what is shown.
  const std::int64_t firstX = std::max<std::int64_t>(shown.Left - dest.Left, -std::int64_t{source.Top});
  const std::int64_t endX = std::min<std::int64_t>(shown.Right - dest.Left, std::int64_t{sheet.Height()} - source.Top);
  const std::int64_t firstY = std::max<std::int64_t>(shown.Top - dest.Top, std::int64_t{source.Right} - sheet.Width());
  const std::int64_t endY = std::min<std::int64_t>(shown.Bottom - dest.Top, source.Right);
  if (firstX >= endX) return;
  const auto stride = std::size_t(sheet.Width());
  for (std::int64_t y = firstY; y < endY; ++y) {
    const TPixel* column = sheet.ScanLine(std::int32_t(source.Top + firstX)) + (source.Right - 1 - y);
    TPixel* row = bitmap.ScanLine(std::int32_t(dest.Top + y)) + (dest.Left + firstX);
    BlendRows(PixelRows{column, stride, row, 1, 1, std::size_t(endX - firstX)});
  }
}

}  // namespace

TRect SpriteInSheet(const SheetFrame& frame) {
  const TRect& sprite = frame.spriteRect;
  const TRect& stored = frame.sheetRect;
  // The padding around the sprite in the frame as drawn, and the frame's size as drawn.
  const std::int64_t frameWidth = frame.rotated ? stored.Height() : stored.Width();
  const std::int64_t frameHeight = frame.rotated ? stored.Width() : stored.Height();
  const std::int64_t padLeft = (frameWidth - sprite.Width()) / 2;
  const std::int64_t padTop = (frameHeight - sprite.Height()) / 2;
  if (!frame.rotated)
    return Rect(std::int32_t(stored.Left + padLeft), std::int32_t(stored.Top + padTop),
                std::int32_t(stored.Left + padLeft + sprite.Width()),
                std::int32_t(stored.Top + padTop + sprite.Height()));
  // Turned clockwise, the drawn frame's top is the stored one's right edge, its left the stored top.
  const std::int64_t right = stored.Right - padTop;
  return Rect(std::int32_t(right - sprite.Height()), std::int32_t(stored.Top + padLeft), std::int32_t(right),
              std::int32_t(stored.Top + padLeft + sprite.Width()));
}

PictureSize CanvasOf(std::span<const SheetFrame> frames) {
  PictureSize canvas;
  for (const SheetFrame& frame : frames) {
    canvas.width = std::max(canvas.width, frame.canvas.width);
    canvas.height = std::max(canvas.height, frame.canvas.height);
  }
  return canvas;
}

void DrawSheetFrame(TBitmap& bitmap, const TRect& canvas, const TBackdrop& backdrop, const TBitmap& sheet,
                    const SheetFrame& frame) {
  const TRect dest = SpriteDest(canvas, frame);
  const TRect shown = Intersection(Intersection(dest, canvas), ClipToBitmap(canvas, bitmap));
  const TRect source = SpriteInSheet(frame);
  if (!frame.rotated) {
    // The sprite cut to canvas, and the part of the sheet that goes there.
    const TRect from = Rect(source.Left + (shown.Left - dest.Left), source.Top + (shown.Top - dest.Top),
                            source.Left + (shown.Right - dest.Left), source.Top + (shown.Bottom - dest.Top));
    DrawOverBackdrop(bitmap, canvas, backdrop, shown, sheet, shown.IsEmpty() ? TRect{} : from);
    return;
  }
  FillBackdrop(bitmap, canvas, backdrop);
  if (!shown.IsEmpty()) BlendTurnedBack(bitmap, dest, shown, sheet, source);
}

}  // namespace flipstrip
