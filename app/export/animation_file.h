#pragma once

#include <string>

#include "app/export/animation.h"
#include "app/export/export_errors.h"
#include "app/export/export_progress.h"

namespace flipstrip {

// Why browsers play a written file slower than the window, if they do.
enum class BrowserSlowdown {
  kNone,
  // A GIF with a frame under 20 ms, which its delays in hundredths cannot hold: it is written as
  // 20 ms (GifDelays), since browsers play 10 ms or less at 100 ms.
  kGifFramesUnder20Ms,
  // A WebP or APNG with a frame of 10 ms or less: browsers play it at 100 ms.
  kFramesUpTo10Ms,
};

// What a caller may tell the user after a write that succeeded.
struct AnimationWriteResult {
  BrowserSlowdown slowdown = BrowserSlowdown::kNone;
};

// Writes animation to path as a file that loops forever, in the format the name's extension
// chooses (see FormatOfFileName): a GIF (EncodeGif), a lossless animated WebP (EncodeWebp) or an
// animated PNG (EncodeApng). The bytes go to a file beside path that is renamed into place only
// when whole; whatever fails, and when progress cancels (ExportCancelled), nothing is left behind
// and an existing file of that name stays as it was. Progress is told after each frame, from the
// thread that calls.
//
// Refused before any encoding: an unknown extension, an animation without frames (EExportError)
// and what CheckAnimationWritable refuses, then a name that cannot be written, such as a
// directory, a missing folder or a folder that takes no new file (EFCreateError, "Cannot create
// file <path>"). While writing, a full disk or a failing write (EExportError, "Cannot write file
// <path>: <the system's reason>"), and memory running out (EOutOfResources).
AnimationWriteResult WriteAnimationFile(const std::string& path, const Animation& animation,
                                        const ExportProgress& progress = {});

}  // namespace flipstrip
