#include "tests/gui/playing_program.h"

#include <QFile>
#include <QTest>

namespace flipstrip::testing {

PlayingProgram::PlayingProgram() {
  QTest::mouseClick(MainForm->BitBtn2, Qt::LeftButton);
  DeliverTick();
}

QImage PlayingProgram::StripPixels(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 40));
  return image;
}

QString PlayingProgram::WriteStrip(int width, int height, const QString& name, const char* format) {
  const QString path = folder.filePath(name);
  EXPECT_TRUE(StripPixels(width, height).save(path, format));
  return path;
}

QString PlayingProgram::WriteLargeStrip(int width, int height, QRgb colour) {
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
  const QString path = WriteFile("large.bmp", bytes);
  QFile file(path);
  EXPECT_TRUE(file.resize(kHeaders + qint64(width) * height));
  return path;
}

QString PlayingProgram::WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

void PlayingProgram::OpenThroughTheDialog(const QString& path) {
  system.chosenFile = path;
  MainForm->N2->trigger();
  WaitForTheLoad();
}

}  // namespace flipstrip::testing
