/*
 * Builds an animation frame by frame. Each new picture is copied, and a repeat of the previous
 * picture only lengthens that frame, while the running total stays within kMaxDurationMs.
 * SplitDuration cuts one duration into nearly equal pieces, none longer than a given limit.
 */
#include "app/export/animation.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "app/export/export_errors.h"
#include "app/export/export_messages.h"

namespace flipstrip {

namespace {

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  // Compares the whole pixel buffer at once from row 0; both bitmaps have the animation's size,
  // which Append checks before calling this.
  return std::memcmp(a.ScanLine(0), b.ScanLine(0), std::size_t(a.Width()) * std::size_t(a.Height()) * sizeof(TPixel)) ==
         0;
}

}  // namespace

Animation::Animation(std::int32_t width, std::int32_t height, bool transparent, int zoom)
    : width_(width), height_(height), zoom_(zoom), transparent_(transparent) {
  if (width < 1 || height < 1) throw std::invalid_argument("an animation's frames need at least one pixel");
  if (zoom < kMinZoom || zoom > kMaxZoom) throw std::invalid_argument("a zoom factor is 1 to 8");
  // The sizes are multiplied in 64 bits, so a large frame at zoom 8 cannot wrap before the check.
  TBitmap::CheckSize(std::int64_t{width} * zoom, std::int64_t{height} * zoom);
}

std::vector<std::uint64_t> Animation::DurationsMs() const {
  std::vector<std::uint64_t> durations;
  durations.reserve(frames_.size());
  for (const AnimationFrame& frame : frames_) durations.push_back(frame.durationMs);
  return durations;
}

void Animation::Append(const TBitmap& picture, std::uint64_t durationMs) {
  if (picture.Width() != width_ || picture.Height() != height_)
    throw std::invalid_argument("a frame must have the animation's size");
  if (durationMs == 0) throw std::invalid_argument("a frame must show for at least a millisecond");
  // Compared before adding, so that no sum can wrap.
  if (durationMs > kMaxDurationMs - totalMs_) throw EExportError(messages::kAnimationTooLong);
  if (!frames_.empty() && SamePixels(*frames_.back().picture, picture)) {
    frames_.back().durationMs += durationMs;
  } else {
    auto copy = std::make_unique<TBitmap>();
    copy->ResizeUninitialized(width_, height_);
    std::memcpy(copy->ScanLine(0), picture.ScanLine(0), std::size_t(width_) * std::size_t(height_) * sizeof(TPixel));
    copy->SetOpaque(picture.Opaque());
    frames_.push_back({std::move(copy), durationMs});
  }
  totalMs_ += durationMs;
}

std::vector<std::uint64_t> SplitDuration(std::uint64_t duration, std::uint64_t longest) {
  // Rounds up: 250 ms with a longest of 100 gives 3 pieces, and a zero duration still gives one
  // piece.
  const std::uint64_t pieces = std::max<std::uint64_t>(1, duration / longest + (duration % longest != 0));
  std::vector<std::uint64_t> durations(pieces, duration / pieces);
  // The remainder goes out one ms at a time to the first pieces: 250 over 3 gives 84, 83, 83.
  for (std::uint64_t piece = 0; piece < duration % pieces; ++piece) ++durations[piece];
  return durations;
}

}  // namespace flipstrip
