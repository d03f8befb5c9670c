#pragma once

#include <QImage>

namespace flipstrip::pictures {

// The author window's picture: a pixel-art figure, head and shoulders, in front of a round glow.
// 150 x 163, opaque.
QImage DrawPortrait();

}  // namespace flipstrip::pictures
