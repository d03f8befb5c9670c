#pragma once

#include "app/export/animation.h"
#include "app/export/byte_sink.h"
#include "app/export/export_progress.h"

namespace flipstrip {

// The widest and highest frame a GIF holds: its sizes are 16-bit fields.
inline constexpr std::int32_t kMaxGifSide = 0xFFFF;

// Writes animation (of one frame at least) to sink as a GIF89a that loops forever (the NETSCAPE2.0
// block): one global palette and the indices IndexForGif gives, with the delays GifDelays gives.
// Each frame is the image of the rectangle that changed from what shows before it (the first the
// whole screen), zoomed, each index a block of Zoom() × Zoom(); inside it the pixels that show
// already are written as they are or as the transparent index, whichever compresses smaller (the
// file gets a spare index for it while that takes no wider index). A frame that leaves transparent
// a pixel the one before it covers follows an image disposed of to the background, which takes in
// that pixel: so every frame shows exactly its pixels, also after a transparent one, and the first
// after the last. A frame shown longer than one GIF image holds goes on with images of nothing new
// (SplitGifDelay): one pixel as it shows, or the area to clear after it. Reports progress after each
// frame. Zoomed frames wider or higher than kMaxGifSide throw EExportError(kTooLargeForGif), with
// their zoomed size, before anything is written.
void EncodeGif(const Animation& animation, ByteSink& sink, const ExportProgress& progress = {});

}  // namespace flipstrip
