#pragma once

#include <QImage>
#include <QString>

namespace flipstrip {

// Reads a picture stored in the given format (such as "png"), from a file or one of the
// application's resources; a null image when there is none. Only that format's reader is asked:
// guessing the format would load every image-format plugin Qt has to ask each of them, which costs
// start-up time.
QImage ReadPicture(const QString& path, const char* format);

}  // namespace flipstrip
