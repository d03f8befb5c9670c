#pragma once

#include "app/export/animation.h"
#include "app/export/byte_sink.h"
#include "app/export/export_progress.h"

namespace flipstrip {

// Writes animation (of one frame at least) to sink as an animated PNG that loops forever, whose
// default image is the first frame, so that a reader of still PNGs shows that. Lossless: one
// palette with its alpha when all frames together have at most 256 colours (a transparent
// animation's in straight colour and alpha as they are), else 8-bit RGBA for a transparent
// animation and RGB for an opaque one. Each frame after the first is the rectangle that changed
// from the frame before, replacing what was there or, where that is exact in every reader (every
// changed pixel opaque), laid over it with the pixels that show already left transparent,
// whichever compresses smaller; zoomed, each pixel a block of Zoom() × Zoom(). Delays are the
// milliseconds over 1000, reduced; a frame longer than 65,535 ms goes on with frames of nothing
// new (one pixel as it shows). The rows' filters are chosen by trial, and compressed by libdeflate
// at its smallest. Reports progress after each frame.
void EncodeApng(const Animation& animation, ByteSink& sink, const ExportProgress& progress = {});

}  // namespace flipstrip
