#pragma once

#include "app/export/animation.h"
#include "app/export/byte_sink.h"
#include "app/export/export_progress.h"

namespace flipstrip {

// The widest and highest frame a WebP holds.
inline constexpr std::int32_t kMaxWebpSide = 16383;

// Writes animation (of one frame at least) to sink as a lossless animated WebP that loops forever,
// through libwebp's animation encoder at its smallest (see InitWebpEncoding), which writes a lone
// frame as a still picture instead: every frame zoomed, blown up in turn into one picture the size
// of the file, which libwebp takes whole; every frame's time in milliseconds as given, one longer
// than a WebP frame lasts going on with frames of nothing new; a transparent animation's pixels
// with their colour and alpha as they are, and "exact", so the colours stay as written also where
// alpha is 0; an opaque one fully opaque. Reports progress after each frame. Zoomed frames wider or
// higher than kMaxWebpSide throw EExportError(kTooLargeForWebp), with their zoomed size, before
// anything is written.
void EncodeWebp(const Animation& animation, ByteSink& sink, const ExportProgress& progress = {});

}  // namespace flipstrip
