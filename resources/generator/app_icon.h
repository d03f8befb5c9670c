#pragma once

#include <QByteArray>
#include <QImage>

namespace flipstrip::pictures {

// The application icon: a piece of film whose three frames show a ball bouncing, the middle
// frame lit as the one playing. One set of shapes on a 16-unit grid gives both the PNG at each
// size and the SVG.
QImage DrawAppIcon(int size);
QByteArray AppIconSvg();

}  // namespace flipstrip::pictures
