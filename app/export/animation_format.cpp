#include "app/export/animation_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"
#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

const std::vector<AnimationFormatInfo>& Table() {
  static const std::vector<AnimationFormatInfo> formats = {
      // Sizes are 16-bit fields; a delay is 16 bits of centiseconds. Browsers play a delay of 0 or 1
      // as 10, which a GIF is never written with (see GifDelays).
      {AnimationFormat::kGif, "GIF", {".gif"}, 0xFFFF, std::uint64_t{0xFFFF} * 10, UINT64_MAX, 0},
      // A frame's duration is 24 bits of milliseconds. libwebp's muxing of each new frame grows with
      // the frames before it: 16,384 take some 8 s, 65,536 some 30 times as long as 6,554.
      {AnimationFormat::kWebp, "WebP", {".webp"}, 16383, 0xFFFFFF, 16384, 10},
      // Delays are written as milliseconds over 1000, a 16-bit numerator.
      {AnimationFormat::kApng, "APNG", {".png", ".apng"}, 0x7FFFFFFF, 0xFFFF, UINT64_MAX, 10},
  };
  return formats;
}

const char* TooLargeMessage(AnimationFormat format) {
  switch (format) {
    case AnimationFormat::kGif:
      return messages::kTooLargeForGif;
    case AnimationFormat::kWebp:
      return messages::kTooLargeForWebp;
    case AnimationFormat::kApng:
      break;
  }
  return messages::kTooLargeForApng;
}

std::uint64_t Pixels(std::int64_t width, std::int64_t height) { return std::uint64_t(width) * std::uint64_t(height); }

}  // namespace

std::span<const AnimationFormatInfo> AnimationFormats() { return Table(); }

const AnimationFormatInfo& InfoOf(AnimationFormat format) {
  return *std::find_if(Table().begin(), Table().end(),
                       [format](const AnimationFormatInfo& info) { return info.format == format; });
}

const AnimationFormatInfo& FormatOfFileName(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char letter) { return char(std::tolower(letter)); });
  for (const AnimationFormatInfo& info : Table())
    for (const char* own : info.extensions)
      if (extension == own) return info;
  throw EExportError(FormatMessage(messages::kUnknownAnimationFormat, path));
}

std::string AnimationFileFilter() {
  std::string filter;
  for (const AnimationFormatInfo& info : Table()) {
    std::string shown, patterns;
    for (const char* extension : info.extensions) {
      shown += (shown.empty() ? "*" : " *") + std::string(extension);
      patterns += (patterns.empty() ? "*" : ";*") + std::string(extension);
    }
    filter += (filter.empty() ? "" : "|") + std::string(info.name) + " (" + shown + ")|" + patterns;
  }
  return filter;
}

namespace {

// "a, b or c".
std::string InWords(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t at = 0; at < words.size(); ++at)
    text += (at == 0 ? "" : at + 1 == words.size() ? " or " : ", ") + words[at];
  return text;
}

}  // namespace

std::string AnimationFileNamesInWords() {
  std::vector<std::string> extensions;
  for (const AnimationFormatInfo& info : Table())
    for (const char* extension : info.extensions) extensions.emplace_back(extension);
  return "a " + InWords(extensions) + " file";
}

std::string AnimationFormatNamesInWords() {
  std::vector<std::string> names;
  for (const AnimationFormatInfo& info : Table()) names.emplace_back(info.name);
  return InWords(names);
}

std::uint64_t WriteBytesNeeded(AnimationFormat format, std::int32_t width, std::int32_t height, int zoom,
                               std::uint64_t frameCount) {
  const std::uint64_t own = Pixels(width, height);
  const std::uint64_t zoomed = Pixels(std::int64_t{width} * zoom, std::int64_t{height} * zoom);
  switch (format) {
    case AnimationFormat::kGif:
      // A byte of palette index for every pixel of every frame, and beyond 256 colours the
      // quantizer's three colour planes of them all; the shown and the next frame's indices; a
      // zoomed row.
      return frameCount * own * 4 + own * 4 + std::uint64_t(width) * std::uint64_t(zoom);
    case AnimationFormat::kWebp:
      // Our zoomed frame, and libwebp's: its canvases, the candidates it compares and the lossless
      // encoder's hash chains and backward references, measured at about 40 bytes a pixel.
      return zoomed * (4 + 40);
    case AnimationFormat::kApng:
      // The canvas and the frame before it at their own size, the indices of a frame; the zoomed
      // changed rectangle's filtered rows twice (the best so far and a trial) and its compressed
      // bytes.
      return own * 9 + zoomed * 4 * 3 + 3 * std::uint64_t(height) * std::uint64_t(zoom) + 4096;
  }
  return 0;
}

void CheckAnimationWritable(const std::string& path, std::int32_t width, std::int32_t height, int zoom,
                            std::uint64_t frameCount) {
  const AnimationFormatInfo& info = FormatOfFileName(path);
  const std::int64_t zoomedWidth = std::int64_t{width} * zoom, zoomedHeight = std::int64_t{height} * zoom;
  if (zoomedWidth > info.maxSide || zoomedHeight > info.maxSide)
    throw EExportError(FormatMessage(TooLargeMessage(info.format),
                                     std::to_string(zoomedWidth) + "x" + std::to_string(zoomedHeight)));
  if (frameCount > info.maxFrames)
    throw EExportError(FormatMessage(messages::kTooManyFramesForWebp, std::to_string(info.maxFrames)));
  const std::uint64_t frameBytes = Pixels(width, height) * 4 + kExportFrameOverheadBytes;
  const std::uint64_t write = WriteBytesNeeded(info.format, width, height, zoom, frameCount);
  if (write > kMaxExportBytes || frameCount > (kMaxExportBytes - write) / frameBytes)
    throw EOutOfResources(messages::kOutOfResources);
}

}  // namespace flipstrip
