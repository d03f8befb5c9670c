#pragma once

#include <array>
#include <cstdint>

#include "platform/pixel_buffer.h"
#include "platform/vector_level.h"

namespace flipstrip {

// Rows of 8-bit indices turned into the pixels of a palette of 256, the BMP and PNG readers' most
// common stage. Where the processor has 64-byte byte permutes the palette is held in registers and
// 64 pixels go a step with no look-up in memory, in about a tenth of the instructions the table
// look-ups take elsewhere. A palette whose every entry is opaque leaves the alpha unread.
class PaletteRows {
 public:
  explicit PaletteRows(const std::array<TPixel, 256>& palette);

  // Writes the pixels of count indices to out, with streaming stores when Streaming (under a
  // StreamingFence, see pixel_stores.h). True when every pixel written is opaque.
  template <bool Streaming>
  bool Row(const std::uint8_t* indices, std::int32_t count, TPixel* out) const;

  // The palette's bytes, each channel as a table of 256 that byte permutes read 128 entries at a
  // time.
  struct Planes {
    alignas(64) std::uint8_t blue[256];
    alignas(64) std::uint8_t green[256];
    alignas(64) std::uint8_t red[256];
    alignas(64) std::uint8_t alpha[256];
    // The byte interleaving of the permute path works within 16-byte lanes: taking the indices in
    // this order makes its four results the row's pixels in order (lane L of result j holds pixels
    // 16j + 4L on).
    alignas(64) std::uint8_t indexOrder[64];
  };

 private:
  Planes planes_;
  std::array<TPixel, 256> palette_;
  bool opaque_ = true;  // every entry opaque: the alpha is neither looked up nor tracked
  VectorLevel level_;
};

}  // namespace flipstrip
