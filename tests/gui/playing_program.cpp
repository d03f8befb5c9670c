/*
 * A fixture that starts each test with the sample strip playing and writes test pictures into its
 * folder. OpenThroughTheDialog opens one of them by answering the dialog and then waiting for the
 * load.
 */
#include "tests/gui/playing_program.h"

#include "tests/gui/strip_files.h"

#include <QFile>
#include <QTest>

namespace flipstrip::testing {

PlayingProgram::PlayingProgram() {
  // The click and one delivered tick happen before every test body runs.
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
  // The name is fixed, so a second call overwrites the first file.
  const QString path = folder.filePath("large.bmp");
  EXPECT_TRUE(WriteOneColourBmp(path, width, height, colour));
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
  // chosenFile must be set before the trigger, which runs its handlers at once.
  system.chosenFile = path;
  MainForm->N2->trigger();
  WaitForTheLoad();
}

}  // namespace flipstrip::testing
