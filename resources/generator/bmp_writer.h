#pragma once

#include <QByteArray>
#include <QImage>

namespace flipstrip::pictures {

// The image as a 24-bit uncompressed Windows bitmap: a 14-byte file header, a 40-byte info header,
// then bottom-up rows padded to four bytes. Written by hand rather than through QImage::save so the
// sample strip keeps exactly the format the program is documented to load.
QByteArray EncodeBmp24(const QImage& image);

}  // namespace flipstrip::pictures
