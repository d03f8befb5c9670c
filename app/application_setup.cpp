#include "app/application_setup.h"

#include <QApplication>

#include "app/fonts.h"
#include "app/translation.h"

namespace flipstrip {

void SetUpApplication(QApplication& application) {
  InstallFontSubstitutes();
  QApplication::setFont(DesignFont());
  // Without the translation Qt's texts stay English: worse to read, but no reason not to start.
  InstallQtTranslation(application);
}

}  // namespace flipstrip
