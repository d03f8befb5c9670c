/*
 * Turns images into PNG bytes and writes bytes to disk, reporting any failure by throwing
 * std::runtime_error. EncodePng stamps a fixed resolution on a copy before encoding;
 * WriteFileBytes creates missing parent folders before opening the file.
 */
#include "file_output.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <stdexcept>

namespace flipstrip::pictures {
namespace {

// Written into every PNG instead of whatever the machine's screen would suggest.
constexpr int kDotsPerMetre = 2835;
// For Qt's PNG writer, quality 0 asks for the highest compression level.
constexpr int kBestCompressionQuality = 0;

}  // namespace

QByteArray EncodePng(const QImage& image) {
  // The resolution is set on a copy, so the caller's image keeps its own.
  QImage stamped = image;
  stamped.setDotsPerMeterX(kDotsPerMetre);
  stamped.setDotsPerMeterY(kDotsPerMetre);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(kBestCompressionQuality);
  if (!writer.write(stamped)) {
    throw std::runtime_error("cannot encode a PNG: " + writer.errorString().toStdString());
  }
  return bytes;
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Checked in order, so a failed folder creation stops before the open; a short write is treated
  // as a failure too.
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
      file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

}  // namespace flipstrip::pictures
