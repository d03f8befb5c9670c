#pragma once

#include <QImage>
#include <QString>

#include "platform/bitmap.h"

namespace flipstrip {

// A bitmap's pixels seen as a QImage, without copying: TBitmap rows are laid out as
// QImage::Format_RGB32. The view is valid while the bitmap keeps its pixel buffer.
QImage ImageView(const TBitmap& bitmap);

// Reads a picture that Qt can decode (a file or one of the application's resources) into target.
// Throws EInvalidGraphic when there is no such picture, leaving target as it was.
void LoadBitmapFromPicture(const QString& path, TBitmap& target);

}  // namespace flipstrip
