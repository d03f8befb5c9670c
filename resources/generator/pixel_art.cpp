/*
 * Paints a letter map onto an image by looking each letter up in the palette and filling the
 * matching block, clipped to the image's rectangle. The lookup runs before the alpha test, so even
 * a transparent letter must appear in the palette.
 */
#include "pixel_art.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace flipstrip::pictures {
namespace {

QRgb ColourOf(char letter, std::span<const PaletteEntry> palette) {
  // A linear search with the letter as projection; when a letter appears twice, the first entry
  // wins.
  const auto entry = std::ranges::find(palette, letter, &PaletteEntry::letter);
  if (entry == palette.end()) {
    throw std::logic_error(std::string("pixel map letter without a colour: ") + letter);
  }
  return entry->colour;
}

}  // namespace

void PaintPixelArt(QImage& target, QPoint origin, int scale, std::span<const std::string_view> rows,
                   std::span<const PaletteEntry> palette) {
  const QRect bounds = target.rect();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::string_view letters = rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < static_cast<int>(letters.size()); ++column) {
      const QRgb colour = ColourOf(letters[static_cast<std::size_t>(column)], palette);
      // Only zero alpha is skipped; any other alpha is written through setPixel as it stands, with
      // no blending over what is there.
      if (qAlpha(colour) == 0) {
        continue;
      }
      const QRect block(origin.x() + column * scale, origin.y() + row * scale, scale, scale);
      // Cuts blocks that hang off the image: with origin y -2 and scale 5, row 0 spans -2 to 2 and
      // only rows 0 to 2 are painted. A block entirely outside gives an empty rectangle and the
      // loops do nothing.
      const QRect visible = block.intersected(bounds);
      for (int y = visible.top(); y <= visible.bottom(); ++y) {
        for (int x = visible.left(); x <= visible.right(); ++x) {
          target.setPixel(x, y, colour);
        }
      }
    }
  }
}

}  // namespace flipstrip::pictures
