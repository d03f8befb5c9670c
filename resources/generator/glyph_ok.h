#pragma once

#include <QImage>

namespace flipstrip::pictures {

// The glyph of the "OK" buttons: two 16 x 16 images side by side on purple, the colour the button
// treats as transparent because it is the bottom-left pixel. Left, a red check mark edged in black
// (normal and pressed); right, the same mark in greys (disabled). Hard pixels only, so no
// half-purple fringe shows once the purple is taken away.
QImage DrawGlyphOk();

}  // namespace flipstrip::pictures
