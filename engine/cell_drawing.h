#pragma once

#include "engine/play_settings.h"
#include "platform/bitmap.h"
#include "platform/rect.h"

namespace flipstrip {

// How a tick composes a frame, and a recording each of its frames: the backdrop over the sprite's
// area of frame (anchored at its top-left), and cellRect of the strip over frameRect: a plain copy
// for an opaque strip, source-over where it has transparent pixels. Whatever of the cell lies
// outside the strip shows the backdrop. Allocates nothing.
void ComposeCell(TBitmap& frame, const TRect& frameRect, const PlaySettings& settings, const TBitmap& strip,
                 const TRect& cellRect);

}  // namespace flipstrip
