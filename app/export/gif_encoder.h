#pragma once

#include "app/export/animation.h"
#include "app/export/byte_sink.h"
#include "app/export/export_progress.h"

namespace flipstrip {

// The widest and highest frame a GIF holds: its sizes are 16-bit fields.
inline constexpr std::int32_t kMaxGifSide = 0xFFFF;

// Writes animation (of one frame at least) to sink as a GIF89a that loops forever (the NETSCAPE2.0
// block): one global palette and the indices IndexForGif gives, every frame whole and zoomed (each
// index a block of Zoom() × Zoom(), made a row at a time as it is written), with the delays
// GifDelays gives; a frame shown longer than one GIF frame holds is repeated (SplitGifDelay). A
// transparent animation's frames are each cleared after they show ("restore to background"), so a
// viewer shows every frame exactly as drawn and never the one before through its transparent
// pixels. Reports progress after each frame. Zoomed frames wider or higher than kMaxGifSide throw
// EExportError(kTooLargeForGif), with their zoomed size, before anything is written.
void EncodeGif(const Animation& animation, ByteSink& sink, const ExportProgress& progress = {});

}  // namespace flipstrip
