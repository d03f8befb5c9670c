#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace flipstrip::pictures {

// The image as a PNG with fixed settings (best compression, no text chunks, 72 dpi), so the same
// picture always gives the same bytes.
QByteArray EncodePng(const QImage& image);

// Writes the bytes to the file, making its folder first; throws std::runtime_error naming the file
// when that fails.
void WriteFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace flipstrip::pictures
