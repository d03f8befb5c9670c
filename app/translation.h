#pragma once

#include <QString>

class QCoreApplication;

namespace flipstrip {

// Qt's own texts (the file dialog, the fields' context menu, the message box's button) in Russian,
// the language of the windows, whatever the user's locale: Qt's Russian translation, the few texts
// it lacks, and Russian as the default locale. Call once the application exists and before any
// window is made, since a widget takes its texts when it is built. Without the translation the
// texts stay in English and the program runs on; the result says which.
bool InstallQtTranslation(QCoreApplication& application);

// The same from a given folder instead of the one Qt keeps its translations in.
bool InstallQtTranslation(QCoreApplication& application, const QString& folder);

}  // namespace flipstrip
