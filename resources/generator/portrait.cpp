#include "portrait.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "pixel_art.h"

namespace flipstrip::pictures {
namespace {

constexpr QSize kPictureSize(150, 163);
// Each pixel of the map is a 5 x 5 block. 163 rows are no whole number of blocks, so the map sits
// on the bottom edge, where the shoulders end, and its top row, plain background, is cut short.
constexpr int kBlockSize = 5;
constexpr int kMapColumns = 30;
constexpr int kMapRows = 33;
constexpr QPoint kMapOrigin(0, kPictureSize.height() - kMapRows * kBlockSize);

// K outline, H hair and h its shine, S skin and s its shade, c cheeks, W and E the eyes,
// G the jumper and g its folds, d the shirt under it; '.' shows the background.
constexpr std::array<std::string_view, kMapRows> kFigure = {
    "..............................",
    "...............KK.............",
    "...........KKKKHKKKK..........",
    ".........KKHHHHHHHHKK.........",
    "........KHHhhhHHHHHHHK........",
    ".......KHHhhHHHHHHHHHHK.......",
    "......KHHhhHHHHHHHHHHHHK......",
    "......KHHhHHHHHHHHHHHHHK......",
    ".....KHHHHHHHHHHHHHHHHHHK.....",
    ".....KHHHHKHHHHHHHHKHHHHK.....",
    ".....KHHHKSKHHKKHHKSKHHHK.....",
    ".....KHHKSSSKKSSKKSSSKHHK.....",
    "....KKHKSSSSSSSSSSSSSSKHKK....",
    "...KsKHSSKKKSSSSSSKKKSSHKsK...",
    "...KsSKSSSSSSSSSSSSSSSSKSsK...",
    "...KsSKSSKWESSSSSSWEKSSKSsK...",
    "...KKsKSSKEESSSSSSEEKSSKsKK...",
    "....KKSSSccSSSSSSSSccSSSKK....",
    ".....KSSSSSSSSSSSSSSSSSSK.....",
    ".....KSSSSSSSKSSKSSSSSSSK.....",
    "......KSSSSSSSKKSSSSSSSK......",
    ".......KKSSSSSSSSSSSSKK.......",
    ".........KKKssssssKKK.........",
    "..........KsSSSSSSsK..........",
    "......KKKKGGdssssdGGKKKK......",
    "....KKGGGGGGGdSSdGGGGGGGKK....",
    "...KGGGGGGGGGGddGGGGGGGGGGK...",
    "..KGGGGGGGGGGGGGGGGGGGGGGGGK..",
    "..KGgGGGGGGGGGGGGGGGGGGGGgGK..",
    ".KGGgGGGGGGGGGGGGGGGGGGGGgGGK.",
    ".KGGgGGGGGGGGGGGGGGGGGGGGgGGK.",
    ".KGGgGGGGGGGGGGGGGGGGGGGGgGGK.",
    ".KGGgGGGGGGGGGGGGGGGGGGGGgGGK.",
};

constexpr std::array<PaletteEntry, 12> kFigureColours = {{
    {'.', qRgba(0, 0, 0, 0)},
    {'K', qRgb(34, 24, 40)},
    {'H', qRgb(120, 66, 40)},
    {'h', qRgb(176, 108, 62)},
    {'S', qRgb(246, 200, 160)},
    {'s', qRgb(214, 152, 118)},
    {'c', qRgb(240, 150, 140)},
    {'W', qRgb(255, 255, 255)},
    {'E', qRgb(40, 60, 120)},
    {'G', qRgb(60, 160, 110)},
    {'g', qRgb(40, 118, 82)},
    {'d', qRgb(236, 236, 226)},
}};

// The background: rings of glow behind the head, counted from the rim of the picture inwards.
constexpr std::array<PaletteEntry, 3> kGlowColours = {{
    {'0', qRgb(36, 44, 84)},
    {'1', qRgb(56, 74, 128)},
    {'2', qRgb(84, 110, 170)},
}};
constexpr double kGlowCentreColumn = 14.5;
constexpr double kGlowCentreRow = 12.0;
constexpr std::array<double, 2> kGlowRingRadii = {16.0, 12.5};
// Blocks this close to a ring's edge take a chequer of both rings, the way pixel artists soften
// a step between two colours.
constexpr double kDitherHalfWidth = 0.7;

std::vector<std::string> GlowMap() {
  std::vector<std::string> map(kMapRows, std::string(kMapColumns, '0'));
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      const double distance = std::hypot(column - kGlowCentreColumn, row - kGlowCentreRow);
      const bool chequerInside = (row + column) % 2 == 0;
      for (const double radius : kGlowRingRadii) {
        const double depth = radius - distance;
        if (depth > kDitherHalfWidth || (depth > -kDitherHalfWidth && chequerInside)) {
          ++map[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        }
      }
    }
  }
  return map;
}

}  // namespace

QImage DrawPortrait() {
  QImage picture(kPictureSize, QImage::Format_RGB32);
  const std::vector<std::string> glow = GlowMap();
  PaintPixelArt(picture, kMapOrigin, kBlockSize,
                std::vector<std::string_view>(glow.begin(), glow.end()), kGlowColours);
  PaintPixelArt(picture, kMapOrigin, kBlockSize, kFigure, kFigureColours);
  return picture;
}

}  // namespace flipstrip::pictures
