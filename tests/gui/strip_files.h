#pragma once

#include <QRgb>
#include <QString>

namespace flipstrip::testing {

// Writes an 8-bit BMP of width × height pixels, every one of them colour, whose pixel data is a hole
// in the file: a large strip costs no disk. Returns whether it was written.
bool WriteOneColourBmp(const QString& path, int width, int height, QRgb colour);

}  // namespace flipstrip::testing
