/*
 * Builds a one-colour BMP by hand. The headers and a 256-entry palette come first, with entry 0
 * holding the colour. The file is then grown to its full size without writing pixels, so the zero
 * bytes all name entry 0.
 */
#include "tests/gui/strip_files.h"

#include <QByteArray>
#include <QFile>

namespace flipstrip::testing {

bool WriteOneColourBmp(const QString& path, int width, int height, QRgb colour) {
  // A 14-byte file header, a 40-byte info header and 256 palette entries of 4 bytes each: 1078
  // bytes.
  constexpr int kHeaders = 14 + 40 + 256 * 4;
  QByteArray bytes(kHeaders, '\0');
  const auto put32 = [&bytes](int at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(10, kHeaders);
  put32(14, 40);
  put32(18, quint32(width));
  put32(22, quint32(height));
  put32(26, 1 | 8 << 16);         // one plane, 8 bits
  put32(54, colour & 0xFFFFFF);  // palette entry 0, which every pixel names
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
         file.resize(kHeaders + qint64(width) * height);
}

}  // namespace flipstrip::testing
