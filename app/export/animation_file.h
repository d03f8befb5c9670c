#pragma once

#include <string>

#include "app/export/animation.h"
#include "app/export/export_errors.h"
#include "app/export/export_progress.h"

namespace flipstrip {

// What a caller may tell the user after a write that succeeded.
struct AnimationWriteResult {
  // Some frame shows for under 20 ms, which a GIF cannot hold: browsers play it slower than the
  // window does. Never set for a WebP.
  bool tooFastForBrowsers = false;
};

// Writes animation to path as a file that loops forever, in the format the name's extension
// chooses (see FormatOfFileName): a GIF (EncodeGif) or a lossless animated WebP (EncodeWebp). The
// bytes go to a file beside path that is renamed into place only when whole; whatever fails, and
// when progress cancels (ExportCancelled), nothing is left behind and an existing file of that name
// stays as it was. Progress is told after each frame, from the thread that calls.
//
// Refused before any encoding: an unknown extension and an animation without frames
// (EExportError), then a name that cannot be written, such as a directory, a missing folder or a
// folder that takes no new file (EFCreateError, "Cannot create file <path>"). Then frames too large
// for the format (EExportError); while writing, a full disk or a failing write (EExportError,
// "Cannot write file <path>: <the system's reason>"), and memory running out (EOutOfResources).
AnimationWriteResult WriteAnimationFile(const std::string& path, const Animation& animation,
                                        const ExportProgress& progress = {});

}  // namespace flipstrip
