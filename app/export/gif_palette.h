#pragma once

#include <cstdint>
#include <vector>

#include "app/export/animation.h"
#include "platform/bitmap.h"
#include "platform/pixel_buffer.h"

namespace flipstrip {

// The pixels of all frames as indices into one palette, as a GIF with one global colour map holds
// them, at the frames' own size: a writer repeats each index Zoom() times across and down.
struct IndexedAnimation {
  std::vector<TColor> palette;  // 1 to 256 colours, 0x00RRGGBB
  int transparentIndex = -1;    // the index of the transparent pixels, -1 when there are none
  // Every frame's indices in turn, rows top-down, a byte each. Held in a pixel buffer, which a large
  // export's indices need: its huge pages fault in at a fraction of the cost of small ones, which
  // would take as long as the indexing itself.
  PixelBuffer storage;
  std::uint8_t* Pixels() const { return reinterpret_cast<std::uint8_t*>(storage.data()); }
};

// The palette of a GIF and every frame's indices into it. Exact when all frames together have at
// most 256 colours (255 beside transparent pixels, which take one index of their own); otherwise
// giflib's median-cut quantizer over all frames together picks the colours. In a transparent
// animation a pixel of alpha under 128 is transparent, the others are opaque in their own (straight)
// colour; in an opaque one every pixel is its colour. Throws EOutOfResources when
// the quantizer needs more than it can take.
//
// Both work on the frames' own pixels, and give the palette and indices the zoomed frames would,
// each index repeated as its pixel is. The exact palette lists the colours in the order first met,
// which blowing each pixel up into a block does not change. The quantizer's palette depends on the
// pixels only through how many there are of each colour (on 5 bits a channel): it picks the box to
// split by its sides alone, cuts it after the colours whose counts together stay within half the
// box's count, and gives each box the plain mean of its colours. Zooming multiplies every count by
// Z = Zoom() squared, and for whole numbers n·Z² <= ⌊N·Z² / 2⌋ exactly when n <= ⌊N / 2⌋, so every
// cut, and so every colour, is the same.
IndexedAnimation IndexForGif(const Animation& animation);

}  // namespace flipstrip
