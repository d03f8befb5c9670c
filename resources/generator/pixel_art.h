#pragma once

#include <QImage>
#include <QRgb>
#include <span>
#include <string_view>

namespace flipstrip::pictures {

// One letter of a pixel map and the colour it stands for.
struct PaletteEntry {
  char letter;
  QRgb colour;
};

// A picture drawn pixel by pixel: each string is a row, each letter a pixel of the palette's
// colour; a letter whose colour has zero alpha leaves the target as it was, so a map can be laid
// over a background. Every pixel becomes a `scale` x `scale` block with hard edges, the map's top
// left at `origin` in pixels of `target`. Throws std::logic_error for a letter the palette does not
// hold, so a typing slip in a map shows the first time the generator runs.
void PaintPixelArt(QImage& target, QPoint origin, int scale, std::span<const std::string_view> rows,
                   std::span<const PaletteEntry> palette);

}  // namespace flipstrip::pictures
