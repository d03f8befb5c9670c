#pragma once

#include <string>

namespace flipstrip {

// The file formats an animation is written in.
enum class AnimationFormat {
  kGif,   // ".gif": giflib, one palette for the whole file
  kWebp,  // ".webp": libwebp's animation encoder, lossless
};

// The format a file name's extension names, in any case. Any other extension, or none, throws
// EExportError(FormatMessage(kUnknownAnimationFormat, path)).
AnimationFormat FormatOfFileName(const std::string& path);

}  // namespace flipstrip
