#include "app/export/gif_palette.h"

#include <gif_lib.h>

#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/exceptions.h"
#include "platform/messages.h"

namespace flipstrip {

namespace {

constexpr std::size_t kMaxColours = 256;

// What a pixel is written as: its colour 0x00RRGGBB, or kTransparent, which no colour is.
using PaletteKey = std::uint32_t;
constexpr PaletteKey kTransparent = 0x01000000;

bool IsTransparent(TPixel pixel) { return pixel >> 24 < 0x80; }

PaletteKey KeyOf(TPixel pixel, bool transparentAnimation) {
  if (!transparentAnimation) return pixel & 0xFFFFFF;
  return IsTransparent(pixel) ? kTransparent : pixel & 0xFFFFFF;
}

// The keys met so far and the index each was given, in the order met: an open-addressing table of
// twice as many slots as it may hold, so a probe is short.
class KeyIndices {
 public:
  KeyIndices() { slots_.fill(kEmpty); }

  // The key's index, a new one for a key not met before; none when that would be one too many.
  std::optional<std::uint8_t> IndexOf(PaletteKey key) {
    std::size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
    while (slots_[slot] != kEmpty) {
      if (slots_[slot] == key) return indices_[slot];
      slot = (slot + 1) & (kSlots - 1);
    }
    if (keys_.size() == kMaxColours) return std::nullopt;
    slots_[slot] = key;
    indices_[slot] = std::uint8_t(keys_.size());
    keys_.push_back(key);
    return indices_[slot];
  }

  const std::vector<PaletteKey>& Keys() const { return keys_; }

 private:
  static constexpr int kSlotBits = 9;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr PaletteKey kEmpty = 0xFFFFFFFF;

  std::array<PaletteKey, kSlots> slots_;
  std::array<std::uint8_t, kSlots> indices_{};
  std::vector<PaletteKey> keys_;
};

std::size_t FramePixels(const Animation& animation) {
  return std::size_t(animation.FrameWidth()) * std::size_t(animation.FrameHeight());
}

// Room for a byte per pixel of every frame.
PixelBuffer IndexStorage(std::size_t pixels) { return PixelBuffer((pixels + sizeof(TPixel) - 1) / sizeof(TPixel)); }

// Indexes every pixel by the colours met in turn; none when there are more than kMaxColours.
std::optional<IndexedAnimation> IndexExactly(const Animation& animation) {
  const std::size_t width = std::size_t(animation.FrameWidth());
  const bool transparent = animation.Transparent();
  IndexedAnimation result;
  result.storage = IndexStorage(FramePixels(animation) * animation.Frames().size());
  KeyIndices indices;
  std::uint8_t* out = result.Pixels();
  for (const AnimationFrame& frame : animation.Frames()) {
    // Pixel art repeats: a pixel like the one before it, and a row like the one above (a flat band,
    // the backdrop below a strip), take the index already found.
    TPixel lastPixel = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (std::int32_t y = 0; y < animation.FrameHeight(); ++y, out += width) {
      const TPixel* row = frame.picture->ScanLine(y);
      if (y > 0 && std::memcmp(row, frame.picture->ScanLine(y - 1), width * sizeof(TPixel)) == 0) {
        std::memcpy(out, out - width, width);
        continue;
      }
      for (std::size_t x = 0; x < width; ++x) {
        if (!haveLast || row[x] != lastPixel) {
          const auto index = indices.IndexOf(KeyOf(row[x], transparent));
          if (!index) return std::nullopt;
          lastPixel = row[x];
          lastIndex = *index;
          haveLast = true;
        }
        out[x] = lastIndex;
      }
    }
  }
  for (std::size_t index = 0; index < indices.Keys().size(); ++index) {
    const PaletteKey key = indices.Keys()[index];
    if (key == kTransparent) result.transparentIndex = int(index);
    result.palette.push_back(key == kTransparent ? clBlack : key);
  }
  return result;
}

// giflib's quantizer over the opaque pixels of all frames together; the transparent ones, if any,
// take the index after its colours.
IndexedAnimation IndexQuantized(const Animation& animation) {
  const bool transparent = animation.Transparent();
  const std::size_t pixels = FramePixels(animation) * animation.Frames().size();
  // The quantizer counts its pixels in an int.
  if (pixels > std::size_t(INT_MAX)) throw EOutOfResources(messages::kOutOfResources);
  std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
  std::size_t opaque = 0;
  for (const AnimationFrame& frame : animation.Frames())
    for (std::int32_t y = 0; y < animation.FrameHeight(); ++y) {
      const TPixel* row = frame.picture->ScanLine(y);
      for (std::int32_t x = 0; x < animation.FrameWidth(); ++x) {
        const PaletteKey key = KeyOf(row[x], transparent);
        if (key == kTransparent) continue;
        red[opaque] = GifByteType(key >> 16);
        green[opaque] = GifByteType(key >> 8);
        blue[opaque] = GifByteType(key);
        ++opaque;
      }
    }
  const bool anyTransparent = opaque < pixels;

  IndexedAnimation result;
  result.storage = IndexStorage(pixels);
  std::array<GifColorType, kMaxColours> colours{};
  int colourCount = int(kMaxColours) - (anyTransparent ? 1 : 0);
  if (GifQuantizeBuffer(unsigned(opaque), 1, &colourCount, red.data(), green.data(), blue.data(), result.Pixels(),
                        colours.data()) != GIF_OK)
    throw EOutOfResources(messages::kOutOfResources);
  for (int index = 0; index < colourCount; ++index)
    result.palette.push_back(TColor(colours[index].Red) << 16 | TColor(colours[index].Green) << 8 | colours[index].Blue);
  if (!anyTransparent) return result;

  // The opaque pixels' indices lie at the front in order: spread them out from the back, putting
  // the transparent index between them.
  result.transparentIndex = colourCount;
  result.palette.push_back(clBlack);
  std::size_t next = opaque;
  std::uint8_t* const indices = result.Pixels();
  std::uint8_t* out = indices + pixels;
  for (auto frame = animation.Frames().rbegin(); frame != animation.Frames().rend(); ++frame)
    for (std::int32_t y = animation.FrameHeight() - 1; y >= 0; --y) {
      const TPixel* row = frame->picture->ScanLine(y);
      for (std::int32_t x = animation.FrameWidth() - 1; x >= 0; --x)
        *--out = IsTransparent(row[x]) ? std::uint8_t(colourCount) : indices[--next];
    }
  return result;
}

}  // namespace

IndexedAnimation IndexForGif(const Animation& animation) {
  if (auto exact = IndexExactly(animation)) return std::move(*exact);
  return IndexQuantized(animation);
}

}  // namespace flipstrip
