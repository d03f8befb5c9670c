#include "platform/qt/picture_reader.h"

#include <QImageReader>

namespace flipstrip {

QImage ReadPicture(const QString& path, const char* format) {
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

void LoadImageFormatPlugins() {
  // Asks each plugin what it reads, which loads it.
  QImageReader::supportedImageFormats();
}

}  // namespace flipstrip
