#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "tests/gui/started_program.h"

namespace flipstrip::testing {

// The program started and playing the sample, with a folder of strip files the test writes.
class PlayingProgram : public StartedProgram {
 protected:
  PlayingProgram();

  // A picture of the given size whose pixel (x, y) encodes x and y, in Qt's format of that name.
  QString WriteStrip(int width, int height, const QString& name = "strip.bmp", const char* format = "BMP");
  static QImage StripPixels(int width, int height);
  // An 8-bit BMP of one colour whose pixel data is a hole in the file: large strips cost no disk.
  QString WriteLargeStrip(int width, int height, QRgb colour);
  QString WriteFile(const QString& name, const QByteArray& bytes);
  // Chooses path in the open dialog and waits until the load has ended.
  void OpenThroughTheDialog(const QString& path);

  QTemporaryDir folder;
};

}  // namespace flipstrip::testing
