/*
 * Forwards a cell to DrawOverBackdrop, with the sprite's area sized by the applied size at the
 * frame's origin.
 */
#include "engine/cell_drawing.h"

#include "platform/backdrop.h"

namespace flipstrip {

void ComposeCell(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
                 const TRect& cellRect) {
  DrawOverBackdrop(frame, Rect(0, 0, settings.SpriteWidth, settings.SpriteHeight), settings.Backdrop, frameRect, strip,
                   cellRect);
}

}  // namespace flipstrip
