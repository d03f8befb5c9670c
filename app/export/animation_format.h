#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flipstrip {

// The file formats an animation is written in.
enum class AnimationFormat {
  kGif,   // giflib, one palette for the whole file
  kWebp,  // libwebp's animation encoder, lossless
  kApng,  // animated PNG, our own chunks over libdeflate
};

// What each format is called, which names choose it and what it holds: the one statement the save
// dialog's filters, the command line's help, the name rule and the size limits read.
struct AnimationFormatInfo {
  AnimationFormat format;
  const char* name;                     // "GIF", as the dialog's filter and the help call it
  std::vector<const char*> extensions;  // lower case, with the dot; the first is the one a name takes
  std::int32_t maxSide;                 // the widest and highest zoomed frame the format holds
  std::uint64_t maxFrameMs;             // the longest one frame holds; a longer one is split
  // The most frames written in a time that grows with them (libwebp's muxing of each new frame
  // walks all the frames before it); more are refused before recording.
  std::uint64_t maxFrames;
  // Browsers play a frame this short or shorter at 100 ms (GIF: the delay it is written with).
  std::uint64_t browsersSlowUpToMs;
};

// Every format, GIF first.
std::span<const AnimationFormatInfo> AnimationFormats();
const AnimationFormatInfo& InfoOf(AnimationFormat format);

// The format a file name's extension names, in any case. Any other extension, or none, throws
// EExportError(FormatMessage(kUnknownAnimationFormat, path)).
const AnimationFormatInfo& FormatOfFileName(const std::string& path);

// The save dialog's filters, "GIF (*.gif)|*.gif|…|APNG (*.png *.apng)|*.png;*.apng" (see
// TSaveDialog::Filter), and the formats as the command line's help lists them: "a .gif, .webp, .png
// or .apng file".
std::string AnimationFileFilter();
std::string AnimationFileNamesInWords();
// "GIF, WebP or APNG".
std::string AnimationFormatNamesInWords();

// What writing an animation of frameCount frames of width × height, zoom times as large, takes
// beside the frames in memory, at most, in the format: the encoder's own buffers and ours.
std::uint64_t WriteBytesNeeded(AnimationFormat format, std::int32_t width, std::int32_t height, int zoom,
                               std::uint64_t frameCount);

// The most an export may take in memory: its frames at their own size, each with
// kExportFrameOverheadBytes beside its pixels, and what the write needs beside them; far more than
// any sprite animation needs and well within a desktop's, so that a slip of the size is refused
// rather than swapping the machine.
inline constexpr std::uint64_t kMaxExportBytes = std::uint64_t{1} << 31;
inline constexpr std::uint64_t kExportFrameOverheadBytes = 128;

// Throws, before anything is recorded, what writing up to frameCount frames of width × height at
// zoom to path refuses: a name of no format we write (EExportError(kUnknownAnimationFormat)),
// zoomed frames the format cannot hold (EExportError(kTooLargeFor…)), more frames than it writes
// in bounded time (EExportError(kTooManyFrames…)), and frames and write together past
// kMaxExportBytes (EOutOfResources).
void CheckAnimationWritable(const std::string& path, std::int32_t width, std::int32_t height, int zoom,
                            std::uint64_t frameCount);

}  // namespace flipstrip
