#pragma once

#include <QImage>
#include <QString>

namespace flipstrip {

// Reads a picture stored in the given format (such as "png"), from a file or one of the
// application's resources; a null image when there is none. Only that format's reader is asked:
// guessing the format would load every image-format plugin Qt has to ask each of them, which costs
// start-up time.
QImage ReadPicture(const QString& path, const char* format);

// Loads every image-format plugin Qt has, as the first picture read with its format guessed does.
// Qt's own controls read some of their pictures that way (the menu bar its overflow button's), so a
// thread that is not the window thread can take that loading off it. Reading a picture waits while
// the plugins load.
void LoadImageFormatPlugins();

}  // namespace flipstrip
