// Drawing a sheet's frame into its animation's canvas: trimmed sprites at their place, turned ones
// turned back, padded ones cut to their sprite, smaller canvases at the top-left, read back pixel
// for pixel as letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sheet_frame_drawing.h"
#include "tests/engine/allocation_counter.h"

namespace flipstrip::testing {
namespace {

// Each letter is an opaque pixel of its own colour; '.' is the backdrop's.
constexpr TBackdrop kDots = TBackdrop::Colour('.');

void MakeLetters(TBitmap& bitmap, const std::vector<std::string>& rows) {
  bitmap.SetSize(std::int32_t(rows[0].size()), std::int32_t(rows.size()));
  for (std::int32_t y = 0; y < bitmap.Height(); ++y)
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) bitmap.ScanLine(y)[x] = PixelOf(TColor(rows[y][x]));
}

std::vector<std::string> Letters(const TBitmap& bitmap) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < bitmap.Width(); ++x) {
      const TPixel pixel = bitmap.PixelAt(x, y);
      row += pixel >> 8 == 0xFF0000u ? char(pixel & 0xFF) : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// A frame as the reader gives it: stored at sheetRect, its sprite at sprite in a canvas.
SheetFrame Frame(TRect sheetRect, bool rotated, TRect sprite, PictureSize canvas) {
  return SheetFrame{"f", sheetRect, rotated, sprite, canvas, {}};
}

// Draws frame into a fresh bitmap of the given size filled with '#', inside canvas.
std::vector<std::string> Drawn(const TBitmap& sheet, const SheetFrame& frame, PictureSize size, TRect canvas) {
  TBitmap bitmap;
  MakeLetters(bitmap, std::vector<std::string>(std::size_t(size.height), std::string(std::size_t(size.width), '#')));
  DrawSheetFrame(bitmap, canvas, kDots, sheet, frame);
  return Letters(bitmap);
}
std::vector<std::string> Drawn(const TBitmap& sheet, const SheetFrame& frame, PictureSize size) {
  return Drawn(sheet, frame, size, Rect(0, 0, size.width, size.height));
}

using Rows = std::vector<std::string>;

TEST(SheetFrameDrawing, ATrimmedSpriteGoesToItsPlaceInItsCanvasOverTheBackdrop) {
  TBitmap sheet;
  MakeLetters(sheet, {"xABx", "xCDx"});
  const SheetFrame frame = Frame(Rect(1, 0, 3, 2), false, Rect(1, 2, 3, 4), {4, 5});
  EXPECT_EQ(Drawn(sheet, frame, {4, 5}), (Rows{"....", "....", ".AB.", ".CD.", "...."}));
}

TEST(SheetFrameDrawing, ARotatedFrameIsTurnedBackCounterClockwise) {
  // "ABC" over "DEF", stored turned 90° clockwise at (1, 1) of the sheet.
  TBitmap sheet;
  MakeLetters(sheet, {"xxxx", "xDAx", "xEBx", "xFCx", "xxxx"});
  const SheetFrame frame = Frame(Rect(1, 1, 3, 4), true, Rect(1, 1, 4, 3), {5, 3});
  EXPECT_EQ(Drawn(sheet, frame, {5, 3}), (Rows{".....", ".ABC.", ".DEF."}));
}

TEST(SheetFrameDrawing, APaddedFrameShowsItsCentredSprite) {
  TBitmap sheet;
  MakeLetters(sheet, {"pppp", "pABp", "pCDp", "pppp"});
  EXPECT_EQ(Drawn(sheet, Frame(Rect(0, 0, 4, 4), false, Rect(0, 0, 2, 2), {2, 2}), {2, 2}), (Rows{"AB", "CD"}));
  EXPECT_EQ(SpriteInSheet(Frame(Rect(0, 0, 4, 4), false, Rect(0, 0, 2, 2), {2, 2})), Rect(1, 1, 3, 3));

  // "ABC" over "DEF" in a frame of 5 × 4 with one pixel of padding all round, stored turned.
  MakeLetters(sheet, {"pppp", "pDAp", "pEBp", "pFCp", "pppp"});
  const SheetFrame turned = Frame(Rect(0, 0, 4, 5), true, Rect(0, 0, 3, 2), {3, 2});
  EXPECT_EQ(Drawn(sheet, turned, {3, 2}), (Rows{"ABC", "DEF"}));
  EXPECT_EQ(SpriteInSheet(turned), Rect(1, 1, 3, 4));
}

TEST(SheetFrameDrawing, FramesOfMixedCanvasesShareTheLargestAtTheirTopLeft) {
  TBitmap sheet;
  MakeLetters(sheet, {"ABCx", "DEFx", "xGHx", "xIJx", "xKLx", "xMNx"});
  const std::vector<SheetFrame> frames = {Frame(Rect(0, 0, 3, 2), false, Rect(0, 0, 3, 2), {3, 2}),
                                          Frame(Rect(1, 2, 3, 6), false, Rect(0, 0, 2, 4), {2, 4})};
  EXPECT_EQ(CanvasOf(frames), (PictureSize{3, 4}));
  EXPECT_EQ(Drawn(sheet, frames[0], {3, 4}), (Rows{"ABC", "DEF", "...", "..."}));
  EXPECT_EQ(Drawn(sheet, frames[1], {3, 4}), (Rows{"GH.", "IJ.", "KL.", "MN."}));
  // A canvas inside a larger bitmap: nothing outside it is touched.
  EXPECT_EQ(Drawn(sheet, frames[1], {5, 6}, Rect(1, 1, 4, 5)), (Rows{"#####", "#GH.#", "#IJ.#", "#KL.#", "#MN.#", "#####"}));
}

TEST(SheetFrameDrawing, WhatLiesPastTheSheetTheCanvasOrTheBitmapIsNotDrawn) {
  TBitmap sheet;
  MakeLetters(sheet, {"AB", "CD"});
  // Stored reaching a pixel past the sheet's right and bottom edges.
  EXPECT_EQ(Drawn(sheet, Frame(Rect(1, 1, 3, 3), false, Rect(0, 0, 2, 2), {3, 3}), {3, 3}),
            (Rows{"D..", "...", "..."}));
  // Turned back, the stored "AB" over "CD" is "BD" over "AC": of the part stored at (1, 1) only
  // its D lies in the sheet, and D goes to the sprite's lower left.
  EXPECT_EQ(Drawn(sheet, Frame(Rect(1, 1, 3, 3), true, Rect(0, 0, 2, 2), {3, 3}), {3, 3}),
            (Rows{"...", "D..", "..."}));
  // Reaching past the sheet's left and top edges, only its A lies in the sheet.
  EXPECT_EQ(Drawn(sheet, Frame(Rect(-1, -1, 1, 1), true, Rect(0, 0, 2, 2), {2, 2}), {2, 2}), (Rows{".A", ".."}));
  // A sprite partly outside its canvas, and a canvas partly outside the bitmap.
  EXPECT_EQ(Drawn(sheet, Frame(Rect(0, 0, 2, 2), false, Rect(-1, 1, 1, 3), {2, 2}), {2, 2}), (Rows{"..", "B."}));
  EXPECT_EQ(Drawn(sheet, Frame(Rect(0, 0, 2, 2), true, Rect(1, 0, 3, 2), {3, 2}), {2, 2}, Rect(0, 0, 3, 2)),
            (Rows{".B", ".A"}));
}

TEST(SheetFrameDrawing, ATurnedSpriteWithTransparencyBlendsAsAnUnturnedOne) {
  // The same 3 × 2 sprite of partly transparent premultiplied pixels, stored once as it is and once turned.
  const TPixel sprite[2][3] = {{0x80402010u, 0x00000000u, 0xFF102030u}, {0x40404040u, 0x20100804u, 0xC0C00000u}};
  TBitmap sheet;
  sheet.SetSize(5, 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      sheet.ScanLine(y)[x] = sprite[y][x];
      sheet.ScanLine(x)[3 + (1 - y)] = sprite[y][x];
    }
  sheet.SetOpaque(false);
  for (const TBackdrop backdrop : {TBackdrop::Checker(), TBackdrop::Colour(0x336699), TBackdrop::Clear()}) {
    TBitmap plain, turned;
    plain.SetSize(12, 10);
    turned.SetSize(12, 10);
    DrawSheetFrame(plain, Rect(2, 3, 12, 10), backdrop, sheet, Frame(Rect(0, 0, 3, 2), false, Rect(6, 4, 9, 6), {9, 6}));
    DrawSheetFrame(turned, Rect(2, 3, 12, 10), backdrop, sheet, Frame(Rect(3, 0, 5, 3), true, Rect(6, 4, 9, 6), {9, 6}));
    for (std::int32_t y = 0; y < 10; ++y)
      for (std::int32_t x = 0; x < 12; ++x) ASSERT_EQ(plain.PixelAt(x, y), turned.PixelAt(x, y)) << x << ", " << y;
    EXPECT_EQ(plain.Opaque(), turned.Opaque());
  }
}

TEST(SheetFrameDrawing, AllocatesNothing) {
  TBitmap sheet, bitmap;
  sheet.SetSize(64, 64);
  sheet.ScanLine(3)[3] = 0x80402010u;
  sheet.SetOpaque(false);
  bitmap.SetSize(40, 40);
  const SheetFrame plain = Frame(Rect(2, 2, 34, 26), false, Rect(3, 5, 35, 29), {40, 40});
  const SheetFrame turned = Frame(Rect(2, 2, 26, 34), true, Rect(3, 5, 35, 29), {40, 40});
  AllocationCounter::Start();
  for (const TBackdrop backdrop : {TBackdrop::Checker(), TBackdrop::Colour(0x336699), TBackdrop::Clear()})
    for (const SheetFrame* frame : {&plain, &turned}) DrawSheetFrame(bitmap, Rect(0, 0, 40, 40), backdrop, sheet, *frame);
  EXPECT_EQ(AllocationCounter::Stop(), 0);
}

}  // namespace
}  // namespace flipstrip::testing
