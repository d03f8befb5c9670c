#pragma once

#include <QImage>

namespace flipstrip::pictures {

// The about window's picture: four frames of film fanned out like cards in a hand, each showing
// the sample strip's ship one turn further, on a transparent background. 181 x 161.
QImage DrawAboutPicture();

}  // namespace flipstrip::pictures
