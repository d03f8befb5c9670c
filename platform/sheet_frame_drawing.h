#pragma once

#include <span>

#include "platform/backdrop.h"
#include "platform/bitmap.h"
#include "platform/decode_options.h"
#include "platform/rect.h"
#include "platform/sheet_data/sheet_data.h"

namespace flipstrip {

// The part of a frame's rectangle in the sheet that holds its sprite: all of it, or its centred part
// where the rectangle is larger than the sprite (an inner padding), rounded towards the top-left of
// the frame as it is drawn. In the sheet's orientation: for a rotated frame, the sprite's height
// across and its width down.
TRect SpriteInSheet(const SheetFrame& frame);

// The canvas an animation of these frames is drawn on: the largest canvas width and the largest
// canvas height among them, each frame's own canvas at its top-left.
PictureSize CanvasOf(std::span<const SheetFrame> frames);

// Draws a frame of sheet into canvas, a rectangle of bitmap, over the backdrop: the frame's own
// canvas at canvas's top-left, its sprite at its place in it, turned back when stored rotated, and
// the backdrop everywhere else in canvas (checkerboard anchored at the bitmap's top-left corner, as
// DrawOverBackdrop does). Nothing is drawn outside canvas, bitmap or sheet: what of the sprite lies
// past the sheet's edge shows the backdrop. Unrotated frames go through DrawOverBackdrop, rotated
// ones through BlendRows, so each pixel is put over the backdrop exactly as a cell of a strip is.
// Allocates nothing.
void DrawSheetFrame(TBitmap& bitmap, const TRect& canvas, const TBackdrop& backdrop, const TBitmap& sheet,
                    const SheetFrame& frame);

}  // namespace flipstrip
