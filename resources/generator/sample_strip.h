#pragma once

#include <QImage>

namespace flipstrip::pictures {

// The strip the program plays before any file is opened: 18 cells of 29 x 29 side by side, the
// ship turning clockwise by 20 degrees from cell to cell on black, and 2 black spare columns at
// the right (524 x 29 in all, so the default 29-pixel cells leave a remainder).
inline constexpr int kSampleCellSize = 29;
inline constexpr int kSampleCellCount = 18;
inline constexpr int kSampleSpareColumns = 2;
QImage DrawSampleStrip();

}  // namespace flipstrip::pictures
