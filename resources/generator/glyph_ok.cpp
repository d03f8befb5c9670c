/*
 * Draws the OK glyph from one 16 x 16 letter map painted twice at scale 1 into a 32 x 16 image: on
 * the left with the normal palette, then 16 pixels to the right with the grey one. Every row of
 * the map is 16 letters and every palette colour, '.' included, is opaque, so the two passes cover
 * every pixel of the image.
 */
#include "glyph_ok.h"

#include <array>
#include <string_view>

#include "pixel_art.h"

namespace flipstrip::pictures {
namespace {

constexpr int kStateSize = 16;
// qRgb sets alpha to 255, so PaintPixelArt paints the purple instead of skipping it as
// transparent.
constexpr QRgb kTransparentPurple = qRgb(128, 0, 128);

// K edge, R mark, H its lit side.
constexpr std::array<std::string_view, kStateSize> kCheckMark = {
    "................",
    "................",
    "............KK..",
    "...........KHRK.",
    "..........KHRRK.",
    ".........KHRRK..",
    "..KK....KHRRK...",
    ".KHRK..KHRRK....",
    ".KHRRKKHRRK.....",
    "..KHRRHRRK......",
    "...KHRRRK.......",
    "....KHRK........",
    ".....KK.........",
    "................",
    "................",
    "................",
};

constexpr std::array<PaletteEntry, 4> kNormalColours = {{
    {'.', kTransparentPurple},
    {'K', qRgb(0, 0, 0)},
    {'R', qRgb(200, 0, 0)},
    {'H', qRgb(255, 64, 64)},
}};

// Uses the same letters as the normal palette, so the disabled half has exactly the mark's shape.
constexpr std::array<PaletteEntry, 4> kDisabledColours = {{
    {'.', kTransparentPurple},
    {'K', qRgb(96, 96, 96)},
    {'R', qRgb(160, 160, 160)},
    {'H', qRgb(192, 192, 192)},
}};

}  // namespace

QImage DrawGlyphOk() {
  QImage glyph(2 * kStateSize, kStateSize, QImage::Format_RGB32);
  PaintPixelArt(glyph, {0, 0}, 1, kCheckMark, kNormalColours);
  PaintPixelArt(glyph, {kStateSize, 0}, 1, kCheckMark, kDisabledColours);
  return glyph;
}

}  // namespace flipstrip::pictures
