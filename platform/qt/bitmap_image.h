#pragma once

#include <QImage>
#include <QString>

#include "platform/bitmap.h"

namespace flipstrip {

// A bitmap's pixels seen as a QImage, without copying: TBitmap rows are laid out as
// QImage::Format_RGB32, which shows an opaque bitmap as it is. A bitmap that is not opaque holds
// straight pixels, which show right only drawn over a backdrop first (DrawOverBackdrop). The view is
// valid while the bitmap keeps its pixel buffer.
QImage ImageView(const TBitmap& bitmap);

// Reads a BMP picture (a file or one of the application's resources) into target with the program's
// own decoder: Qt's image reader would first load every image-format plugin to ask whether one of
// them claims the picture, which costs start-up time. Throws EInvalidGraphic when there is no such
// picture, or what DecodeBmp throws for a broken one, leaving target as it was.
void LoadBitmapFromPicture(const QString& path, TBitmap& target);

}  // namespace flipstrip
